// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SHA-256 of bytes as they go by: the copy engine digests each file while it writes it, so
// the installation record never reads a file back.

#include <QByteArray>

#include <cstdint>
#include <memory>

struct evp_md_ctx_st;

namespace installer {

class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;

    void add(const char* data, std::int64_t size);
    // 64 lower-case hexadecimal digits; empty when the digest failed. Ends the stream.
    QByteArray finish();

private:
    struct ContextFree {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextFree> m_context;
    bool m_failed = false;
};

} // namespace installer
