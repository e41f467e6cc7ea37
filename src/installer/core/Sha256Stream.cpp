// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/Sha256Stream.h"

#include <openssl/evp.h>

namespace installer {

namespace {

// Looked up once and kept for the program's life: finding the implementation by name costs more
// than digesting a small file.
const EVP_MD* sha256() {
    static const EVP_MD* const digest = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return digest;
}

} // namespace

// OpenSSL's SHA-256 uses the processor's SHA instructions where it has them: several times the
// speed of Qt's portable one.
Sha256Stream::Sha256Stream() : m_context(EVP_MD_CTX_new()) {
    m_failed = !m_context || !sha256() || EVP_DigestInit_ex(m_context.get(), sha256(), nullptr) != 1;
}

Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::ContextFree::operator()(evp_md_ctx_st* context) const {
    EVP_MD_CTX_free(context);
}

void Sha256Stream::add(const char* data, std::int64_t size) {
    if (!m_failed && size > 0)
        m_failed = EVP_DigestUpdate(m_context.get(), data, std::size_t(size)) != 1;
}

QByteArray Sha256Stream::finish() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (m_failed || EVP_DigestFinal_ex(m_context.get(), digest, &length) != 1)
        return {};
    m_failed = true;
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

} // namespace installer
