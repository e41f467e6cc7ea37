// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/StringTable.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace installer {

namespace {

// Keeps the texts in a constant array ordered by number and finds one by binary search. The lookup
// has three parts that rely on one another: the array, a check at build time that its numbers
// never fall, and tableText, which searches it and turns the literal found into a QString. Texts
// with placeholders, such as 405 with its %s, come back unfilled, so putting in the values is left
// to the caller. Nothing here changes at run time, so calls may come in any order.
struct Entry {
    // The search key. Gaps are allowed (616, 622, 714, 802 and 804 have no entry), but a new text
    // must go in at its place in rising order, not at the end. Callers name texts by literal
    // number and may compute one: InitializationProcess::showEntry takes 636 + i for i from 0 to 3
    // as its four labels, so 636 to 639 must stay together and in that order.
    int id;
    // Points to a string literal, which lives as long as the program, so the table owns and frees
    // nothing. Literals written side by side are joined into one text, which is why a long message
    // needs its space before the closing quote of a part. The placeholders and their order are a
    // contract with whoever fills them in: a changed text must keep both.
    const char* text;
};

// Every text the installer shows, by number. Line breaks inside messages are "\n\r" (or
// "\n\n\r" for an empty line), as the message dialog expects them. Numbers not listed
// have no text.
constexpr Entry Strings[] = {
    {401, "Unable to create window.\n\n\rProbably low on memory."},
    {402, "Installation program already running.\n\rOnly one copy of the program is allowed to run."},
    {403, "Unable to create temporary file."},
    {404, "Unable to copy %s to temporary directory."},
    {405, "Unable to locate %s."},
    {406, "Install Error"},
    {407, "Unable to create program fonts."},
    {408, "Unable to allocate or lock memory."},
    {409, "Unable to open file.\n\n\r%s"},
    {410, "Unable to execute program.\n\n\r%s"},
    {411, "Unable to start DDE communication with Program Manager."},
    {412, "Path must include drive letter.\n\n\rC:\\direc\\tory\\\tOK.\n\n\rdirec\\tory\tWrong."},
    {413, "Unable to calculate free space on drive %c:"},
    {414, "Error attempting to read bitmap %s"},
    {415, "Can't create palette"},
    {416, "Can't create indexed color table"},
    {417, "Can't create memory Display Context"},
    {418, "Can't create memory bitmap"},
    {419, "Unable to append to destination file.\n\n\r%s\n\n\r%s."},
    {420, "Unable to append to destination file.\n\n\r%s.\n\n\rCan't move to end of file."},
    {421, "Unable to create destination file.\n\n\r%s\n\n\r%s."},
    {422, "Unable to update initialization file,\n\n\r%s\n\n\ror error in configuration file."},
    {423, "Unable to create or change directory\n\n\r%s"},
    {424, "Unable to open file.\n\n\r%s\n\n\r%s."},
    {425, "Unable to write to disk.\n\n\rProbably out of disk space."},
    {426, "Unable to get or set file creation date."},
    {427, "String exceeds maximum length.\n\n\r%s"},
    {428, "This program requires\n\n\rMS DOS 3.3 and MS Windows 3.10\n\n\ror higher to run"},
    {429, "Unable to get or set file attributes."},
    // Not one of the old program's texts: the host refuses some characters that DOS paths
    // could hold, and the user must learn which one.
    {430, "Path contains a character that cannot be used in a directory name: %s\n\n\r%s"},
    {501, "7-bit ASCII"},
    {502, "Windows, Japan (Shift - JIS X-0208)"},
    {503, "Windows, Korea (Shift - KSC 5601)"},
    {504, "Windows, Taiwan (GB5)"},
    {505, "Unicode"},
    {506, "Windows, Latin-2 (Eastern European)"},
    {507, "Windows, Cyrillic"},
    {508, "Windows, Multilingual"},
    {509, "Windows, Greek"},
    {510, "Windows, Turkish"},
    {511, "Windows, Hebrew"},
    {512, "Windows, Arabic"},
    {513, "Unknown"},
    {601, "Create group and icons in shell. (Program Manager)"},
    {602, "Install Option"},
    {603, "Please Wait"},
    {604, "Initializing Install..."},
    {605, "Shell Process"},
    {606, "Registration Process"},
    {607, "About..."},
    {608, "Error in \"INSTALL.INF\".\n\n\rSection %s."},
    {609, "No Process"},
    {610, "Completed"},
    {611, "Install Notice"},
    {612, "Installation complete."},
    {613, "Aborted"},
    {614, "Process aborted.\n\n\rInstallation not complete."},
    {615, "Ostrel 2.04\n\n\rInstallation for MS Windows 3.1\n\n\rFree software under the GNU General Public "
          "License, version 3 or later; it comes with no warranty."},
    {617, "&Options"},
    {618, "Source:"},
    {619, "Destination:"},
    {620, "File number:"},
    {621, "Insufficient disk space on %c:\n\rInstallation requires %ld Kb additional space.\n\n\rContinue "
          "with installation ?"},
    {623, "Copy Process"},
    {624, "Abort installation process."},
    {625, "Initialization Process"},
    {626, "Company Name : \t%Fs\n\rFile Description : \t%Fs\n\rVersion :  \t%d.%d.%d.%d\n\rLanguage : "
          "\t%s\n\rCode page : \t%s"},
    {627, "Please insert Disk labeled :\n\n\r%s\n\n\rIf the files on this disk can\n\rbe found at a "
          "different location,\n\rtype a new path to the files below."},
    {628, "Unable to open source file.\n\n\r%s\n\n\r%s.\n\n\rYou can choose to:\n\n\rAbort the installation "
          "process.\n\rLocate file and Retry copy to destination.\n\rIgnore this file and continue.\n\r(The "
          "installation will not be complete)."},
    {629,
     "Destination file already exists.\n\n\r%s\n\n\r%s\n\n\rOverwrite file with install source.\n\n\r%s"},
    {630, "Destination file already exists.\n\n\r%s\n\rCreation Date:\t%u day / %u month - %u\n\n\rOverwrite "
          "file with install source.\n\n\rFile Description:\t%s\n\rCreation Date:\t%u day / %u month - %u"},
    {631, "The destination file is in use by windows.\n\n\r%s\n\n\rYou can choose to:\n\n\rAbort the "
          "installation process.\n\rClose down programs using this file and Retry copy.\n\r(Press CTRL+ESC "
          "to select and close programs)\n\rIgnore this file and continue."},
    {632, "Directory does not exist.\n\n\r%s\n\n\rCreate directory."},
    {633, "Description:"},
    {634, "No Description"},
    {635, "Installation disk"},
    {636, "File:"},
    {637, "Section:"},
    {638, "Entry:"},
    {639, "Value:"},
    {640, "Total disk space required:"},
    {641, "Disk space available:"},
    {642, "Kb"},
    {643, "D&irectories:"},
    {644, "&Drives:"},
    {645, "&Selected:"},
    {646, "Select Directory"},
    {647, "Specify the source directory where the installation program can find source files for the "
          "installation."},
    {648, "Specify the target directory where files can be placed by the installation program.\n\rIf the "
          "directory don't exist, it will be created."},
    {649, "&Source:"},
    {650, "&Destination:"},
    {701, "Invalid function"},
    {702, "File not found (or path invalid)"},
    {703, "Path not found (or drive not ready)"},
    {704, "Too many open files"},
    {705, "Access denied"},
    {706, "Invalid handle"},
    {707, "Arena trashed"},
    {708, "Not enough memory"},
    {709, "Invalid block"},
    {710, "Bad environment"},
    {711, "Bad format"},
    {712, "Invalid access"},
    {713, "Invalid data"},
    {715, "Invalid drive"},
    {716, "Current directory"},
    {717, "Not same device"},
    {718, "No more files"},
    {719, "Write protect error"},
    {720, "Bad unit"},
    {721, "Not ready"},
    {722, "Bad command"},
    {723, "CRC error"},
    {724, "Bad length"},
    {725, "Seek error"},
    {726, "Not MS-DOS disk"},
    {727, "Sector not found"},
    {728, "Out of paper"},
    {729, "Write fault"},
    {730, "Read fault"},
    {731, "General failure"},
    {732, "Sharing violation"},
    {733, "Lock violation"},
    {734, "Wrong disk"},
    {735, "File control block unavailable"},
    {736, "Sharing buffer exceeded"},
    {737, "Not supported"},
    {738, "Remote not listed"},
    {739, "Duplicate name"},
    {740, "Bad netpath"},
    {741, "Network busy"},
    {742, "Device does not exist"},
    {743, "Too many commands"},
    {744, "Adaptor hardware error"},
    {745, "Bad network response"},
    {746, "Unexpected network error"},
    {747, "Bad remote adaptor"},
    {748, "Print queue full"},
    {749, "No spool space"},
    {750, "Print canceled"},
    {751, "Netname deleted"},
    {752, "Network access denied"},
    {753, "Bad device type"},
    {754, "Bad network name"},
    {755, "Too many names"},
    {756, "Too many sessions"},
    {757, "Sharing paused"},
    {758, "Request not accepted"},
    {759, "Redirection paused"},
    {760, "File exists"},
    {761, "Duplicate file control block"},
    {762, "Cannot make"},
    {763, "Interrupt 24 failure"},
    {764, "Out of structures"},
    {765, "Already assigned"},
    {766, "Invalid password"},
    {767, "Invalid parameter"},
    {768, "Net write fault"},
    {769, "Unknown error"},
    {801, "Invalid source file handle."},
    {803, "Corrupt compressed source file format."},
    {805, "Insufficient global memory for LZFile struct."},
    {806, "Unknown file error."},
    {807, "Bad global handle.\n\rThe internal call to the GlobalLock function failed."},
    {808, "Source file parameter out of range."},
    {809, "Source file compression algorithm not recognized."},
    {900, "&Install"},
    {901, "&Exit"},
    {902, "&Help"},
    {903, "&OK"},
    {904, "&Cancel"},
    {905, "&Yes"},
    {906, "&No"},
    {907, "&Normal"},
    {908, "&Minimum"},
    {909, "&Browse"},
    {910, "&Abort"},
    {911, "&Retry"},
    {912, "&Ignore"},
    {913, "B&rowse"},
};

// The binary search is right only on ordered numbers: with an entry out of place it could turn the
// wrong way and report a text that is there as absent. This stops the build instead, and it can do
// so because the array is constexpr. Equal neighbours pass, since neither is less than the other;
// the search would then give the first of the two and never reach the second.
static_assert(std::is_sorted(std::begin(Strings), std::end(Strings),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }));

} // namespace

// Narrows the array by halves to the first entry whose number is not below id, then accepts it
// only if the number is the same. For 615 the search stops on 615 and gives its text; for 616 it
// stops on 617, the numbers differ, and the result is empty. An unknown number is therefore no
// error here: a caller that must tell it apart has to test for an empty string.
QString tableText(int id) {
    // The comparison takes the entry first and the number second, the order in which lower_bound
    // passes them; no Entry has to be made for the number sought. A number below the table, such
    // as 0, stops on the first entry, 401, and one above it, such as 914, gives the end.
    const auto* it = std::lower_bound(std::begin(Strings), std::end(Strings), id,
                                      [](const Entry& e, int wanted) { return e.id < wanted; });
    // The end must be ruled out first, because it points past the last entry and may not be read.
    // The second test catches numbers in a gap: 714 stops on 715 and must not be given that text.
    if (it == std::end(Strings) || it->id != id)
        return {};
    // Decodes the literal into a string of its own, which the caller may change without touching
    // the table. Line breaks, tabs, the & of captions and the placeholders pass through unchanged.
    return QString::fromUtf8(it->text);
}

} // namespace installer
