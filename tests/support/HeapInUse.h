// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes the process holds from the allocator right now (small blocks and mapped large ones),
// for tests that a reader's memory stays flat however long its input is.

#include <malloc.h>

#include <algorithm>
#include <cstddef>

namespace testsupport {

inline std::size_t heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The highest heap use above the level at construction, over the samples taken.
class HeapPeak {
public:
    void sample() { m_peak = std::max(m_peak, heapInUse()); }
    std::size_t growth() const { return m_peak > m_base ? m_peak - m_base : 0; }

private:
    std::size_t m_base = heapInUse();
    std::size_t m_peak = m_base;
};

} // namespace testsupport
