// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SzddReader.h"

#include "platform/TerminationCleanup.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::lz {

namespace {

// Expanded bytes waiting between the decompressor and the reader.
constexpr std::size_t RingSize = 256 * 1024;
constexpr std::size_t StageSize = 16 * 1024;
// A compressor may close its last group of eight items with padding (mscompress writes one
// literal for an empty file): bytes past the declared length, up to the rest of one group, are
// no part of the file and are dropped; more means the header does not describe the data.
constexpr std::uint64_t MaxPadding = 7;

// The decompressor runs on a thread of its own and hands its output through a bounded ring,
// so the caller reads blocks as they expand. Closing the reader early makes the next write
// fail, which ends the decompressor.
class SzddReader : public LzReader, private Endpoint {
public:
    SzddReader(std::unique_ptr<Input> input, msszdd_decompressor* szdd, msszddd_header* header)
        : m_input(std::move(input)), m_szdd(szdd), m_header(header),
          m_declared(header->length < 0 ? 0 : std::uint64_t(header->length)), m_ring(RingSize) {
        // The worker inherits the held signals: a termination signal is taken by a thread that
        // may change the list of files to delete, never by this one in the middle of a change.
        const termination::SignalsHeld held;
        m_worker = std::thread([this] { expand(); });
    }

    ~SzddReader() override {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_spaceFreed.notify_one();
        m_worker.join();
        m_szdd->close(m_szdd, m_header);
        mspack_destroy_szdd_decompressor(m_szdd);
    }

    int read(char* buffer, int size) override {
        std::unique_lock lock(m_mutex);
        // A block is short only at the end: callers take a short block as the last one.
        const std::size_t wanted = std::min(std::size_t(std::max(size, 0)), RingSize);
        m_wanted = wanted;
        m_dataArrived.wait(lock, [&] { return m_count >= wanted || m_finished; });
        m_wanted = 0;
        // The last block of a file whose length is not its header's is an error, not a short end.
        if (m_finished && m_count < wanted && endResult() != LzError::None)
            return int(endResult());
        if (m_count == 0)
            return 0;
        const std::size_t n = std::min(wanted, m_count);
        for (std::size_t done = 0; done < n;) {
            const std::size_t run = std::min(n - done, RingSize - m_head);
            std::memcpy(buffer + done, m_ring.data() + m_head, run);
            m_head = (m_head + run) % RingSize;
            done += run;
        }
        m_count -= n;
        // The decompressor, once it found the ring full, waits until half of it is free, so
        // the two sides do not wake each other for every block.
        const bool wake = m_producerWaiting && m_count <= RingSize / 2;
        lock.unlock();
        if (wake)
            m_spaceFreed.notify_one();
        return int(n);
    }

    bool isCompressed() const override { return true; }

    LzDamageReport damage() const override {
        std::lock_guard lock(m_mutex);
        if (!m_finished || m_input->failed())
            return {};
        if (m_padding > MaxPadding)
            return {LzDamage::LongerThanStated, m_declared, m_produced + m_padding};
        if (m_code != MSPACK_ERR_OK)
            return {LzDamage::DataDamaged};
        if (m_produced != m_declared)
            return {LzDamage::ShorterThanStated, m_declared, m_produced};
        return {};
    }

private:
    void expand() {
        const int code = m_szdd->extract(m_szdd, m_header, asName(*this));
        flushStage();
        {
            std::lock_guard lock(m_mutex);
            m_code = code;
            m_finished = true;
        }
        m_dataArrived.notify_one();
    }

    LzError endResult() const {
        if (m_input->failed())
            return LzError::BadInHandle;
        if (m_code != MSPACK_ERR_OK)
            return m_code == MSPACK_ERR_WRITE ? LzError::Read : fromMspack(m_code);
        // Data that stops short of the declared length is not what was packed (data that runs
        // past it by more than padding failed its write).
        return m_produced == m_declared ? LzError::None : LzError::Read;
    }

    // libmspack writes its output a byte at a time: the bytes collect in a stage of the
    // decompressor's own and go into the ring, under the lock, a stage at a time.
    int write(const void* buffer, int bytes) override {
        const int kept = int(std::min<std::uint64_t>(std::uint64_t(bytes), m_declared - m_produced));
        m_padding += std::uint64_t(bytes - kept);
        if (m_padding > MaxPadding)
            return -1;
        m_produced += std::uint64_t(kept);
        const char* in = static_cast<const char*>(buffer);
        for (int done = 0; done < kept;) {
            const int run = std::min(kept - done, int(StageSize - m_staged));
            std::memcpy(m_stage.data() + m_staged, in + done, std::size_t(run));
            m_staged += std::size_t(run);
            done += run;
            if (m_staged == StageSize && !flushStage())
                return -1;
        }
        return bytes;
    }

    // False when the reader has gone.
    bool flushStage() {
        std::unique_lock lock(m_mutex);
        for (std::size_t done = 0; done < m_staged;) {
            if (m_count == RingSize) {
                m_producerWaiting = true;
                m_spaceFreed.wait(lock, [this] { return m_count <= RingSize / 2 || m_closed; });
                m_producerWaiting = false;
            }
            if (m_closed)
                return false;
            const std::size_t tail = (m_head + m_count) % RingSize;
            const std::size_t run = std::min({m_staged - done, RingSize - m_count, RingSize - tail});
            std::memcpy(m_ring.data() + tail, m_stage.data() + done, run);
            m_count += run;
            done += run;
            if (m_wanted != 0 && m_count >= m_wanted) {
                lock.unlock();
                m_dataArrived.notify_one();
                lock.lock();
            }
        }
        m_staged = 0;
        return true;
    }
    int read(void*, int) override { return -1; }
    int seek(off_t, int) override { return -1; }
    off_t tell() override { return off_t(m_produced); }

    std::unique_ptr<Input> m_input;
    msszdd_decompressor* m_szdd;
    msszddd_header* m_header;
    const std::uint64_t m_declared;

    mutable std::mutex m_mutex;
    std::condition_variable m_dataArrived;
    std::condition_variable m_spaceFreed;
    std::vector<char> m_ring;
    std::size_t m_head = 0;       // first unread byte
    std::size_t m_count = 0;      // bytes waiting
    std::uint64_t m_produced = 0; // by the decompressor's thread; read once it has finished
    std::uint64_t m_padding = 0;  // expanded past the declared length, dropped
    std::vector<char> m_stage = std::vector<char>(StageSize);
    std::size_t m_staged = 0;
    std::size_t m_wanted = 0; // what a waiting reader asks for; 0 when none waits
    bool m_producerWaiting = false;
    bool m_finished = false;
    bool m_closed = false;
    int m_code = MSPACK_ERR_OK;
    std::thread m_worker; // last: starts once everything above is set up
};

} // namespace

std::unique_ptr<LzReader> makeSzddReader(std::unique_ptr<Input> input, msszdd_decompressor* szdd,
                                         msszddd_header* header) {
    return std::make_unique<SzddReader>(std::move(input), szdd, header);
}

} // namespace platform::lz
