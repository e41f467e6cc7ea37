// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculators/TwoOfThree.h"

#include "pace/TimeText.h"

#include <cmath>
#include <optional>

namespace calculators {

namespace {

// Turns the three box texts into numbers, weighs them together in a small table of entries, and
// derives one value from the other two. The checks run in a fixed order: input that cannot be
// read, then too few usable values, then a result that is not finite. Nothing is kept between
// calls; the answer goes back for the caller to apply.
TwoOfThreeAnswer failure() {
    return {TwoOfThreeAnswer::Outcome::ArithmeticFailure, {}, {}, {}};
}

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

const char* boxName(TwoOfThreeBox box) {
    switch (box) {
    case TwoOfThreeBox::Distance:
        return "distance";
    case TwoOfThreeBox::Time:
        return "time";
    case TwoOfThreeBox::Pace:
        return "pace";
    }
    return "";
}

std::string notAboveZero(TwoOfThreeBox box, const std::string& typed) {
    return std::string("The ") + boxName(box) + " \"" + typed +
           "\" is not a value greater than zero, so it counts as an empty box";
}

// Holds a reference to the caller's text, so an entry must not outlive the call that built it.
struct Entry {
    TwoOfThreeBox box;
    const std::string& typed;
    double value;
    bool usable() const { return value > 0; }
    bool typedButUnusable() const { return !isBlank(typed) && !usable(); }
};

} // namespace

TwoOfThreeAnswer SolveTwoOfThree(const std::string& distance, const std::string& time,
                                 const std::string& pace) {
    const double d = pace::ReadNumber(distance);
    const std::optional<double> t = pace::ParseTimeText(time);
    const std::optional<double> p = pace::ParseTimeText(pace);
    // Must come before the table, which dereferences both optionals.
    if (!std::isfinite(d) || !t || !p)
        return failure();
    const Entry entries[] = {{TwoOfThreeBox::Distance, distance, d},
                             {TwoOfThreeBox::Time, time, *t},
                             {TwoOfThreeBox::Pace, pace, *p}};
    int usable = 0;
    int filled = 0;
    const Entry* unusable = nullptr;
    for (const Entry& entry : entries) {
        usable += int(entry.usable());
        filled += int(!isBlank(entry.typed));
        // The first offender in table order is kept, so a message names one box even when two are
        // unusable.
        if (!unusable && entry.typedButUnusable())
            unusable = &entry;
    }
    if (usable < 2) {
        // Distance "5", time "0" and a blank pace give usable 1 and filled 2, so the time is
        // named; a lone "0" is just insufficient. The pointer test also guards the dereference
        // below.
        if (filled < 2 || !unusable)
            return {TwoOfThreeAnswer::Outcome::InsufficientEntries, {}, {}, {}};
        return {TwoOfThreeAnswer::Outcome::UnusableEntry,
                unusable->box,
                {},
                notAboveZero(unusable->box, unusable->typed) +
                    ": fill in two of the boxes with values greater "
                    "than zero."};
    }

    TwoOfThreeBox box = TwoOfThreeBox::Pace;
    double value = 0;
    // At least two values are above zero here, so neither division meets a zero. With all three
    // usable the last branch wins: time 3000 over distance 10 gives pace 300.
    if (d <= 0) {
        box = TwoOfThreeBox::Distance;
        value = *t / *p;
    } else if (*t <= 0) {
        box = TwoOfThreeBox::Time;
        value = d * *p;
    } else {
        value = *t / d;
    }
    // Two finite inputs can still overflow when multiplied or divided by a tiny value.
    if (!std::isfinite(value))
        return failure();
    const std::string text =
        box == TwoOfThreeBox::Distance ? pace::NumberText(value) : pace::FormatTime(value);
    std::string message;
    // With two values usable, the unusable one can only be the box being filled.
    if (unusable)
        message =
            notAboveZero(unusable->box, unusable->typed) + " and has been calculated from the other two.";
    return {TwoOfThreeAnswer::Outcome::Solved, box, text, message};
}

} // namespace calculators
