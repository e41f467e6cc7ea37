// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture show during the copy: the byte total is shared out among the pictures, and
// each picture is asked for at the first block that starts within 1024 bytes after its share
// boundary. The picture window implements PictureWindow; the copy engine only posts to it.

#include <cstdint>
#include <optional>

namespace installer {

// The picture (1..count) to ask for at a block that starts after bytesCopied, if any. A byte
// total smaller than the count gives a share of 0: then picture 1 is shown at the start only.
std::optional<int> scheduledPicture(std::uint32_t bytesCopied, std::uint32_t byteTotal, int count);

class PictureWindow {
public:
    virtual ~PictureWindow() = default;
    // The hidden, disabled popup the pictures are shown in, from the copy's start to its end.
    virtual void create() = 0;
    virtual void destroy() = 0;
    // Posts the show-picture message for picture number (1-based).
    virtual void showPicture(int number) = 0;
    // Posts the realize-palette message naming the status dialog (when there is no desktop).
    virtual void realizePalette() = 0;
};

// Until the picture window exists: nothing is shown.
class NoPictureWindow : public PictureWindow {
public:
    void create() override {}
    void destroy() override {}
    void showPicture(int) override {}
    void realizePalette() override {}
};

} // namespace installer
