#include "calculators/TwoOfThree.h"

#include "pace/TimeText.h"

#include <cmath>
#include <optional>

namespace calculators {

namespace {

TwoOfThreeAnswer failure() {
    return {TwoOfThreeAnswer::Outcome::ArithmeticFailure, {}, {}};
}

} // namespace

TwoOfThreeAnswer SolveTwoOfThree(const std::string& distance, const std::string& time,
                                 const std::string& pace) {
    const double d = pace::ReadNumber(distance);
    const std::optional<double> t = pace::ParseTimeText(time);
    const std::optional<double> p = pace::ParseTimeText(pace);
    if (!std::isfinite(d) || !t || !p)
        return failure();
    const int filled = int(d > 0) + int(*t > 0) + int(*p > 0);
    if (filled < 2)
        return {TwoOfThreeAnswer::Outcome::InsufficientEntries, {}, {}};

    TwoOfThreeBox box = TwoOfThreeBox::Pace;
    double value = 0;
    if (d <= 0) {
        box = TwoOfThreeBox::Distance;
        value = *t / *p;
    } else if (*t <= 0) {
        box = TwoOfThreeBox::Time;
        value = d * *p;
    } else {
        value = *t / d;
    }
    if (!std::isfinite(value))
        return failure();
    const std::string text =
        box == TwoOfThreeBox::Distance ? pace::NumberText(value) : pace::FormatTime(value);
    return {TwoOfThreeAnswer::Outcome::Solved, box, text};
}

} // namespace calculators
