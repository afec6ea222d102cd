// Reading the numbers in the fixed columns of the game's text formats.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/number_field.h"

#include <algorithm>
#include <climits>

// Reads a number leniently from a fixed column, without reporting errors: "-0012" with width 5
// gives -12.
int number_field(std::string_view text, std::size_t column, std::size_t width) {
    // substr would throw for a column beyond the end.
    if (column >= text.size())
        return 0;
    const std::string_view f = text.substr(column, width);
    std::size_t i = 0;
    while (i < f.size() && (f[i] == ' ' || (f[i] >= '\t' && f[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < f.size() && (f[i] == '+' || f[i] == '-'))
        negative = f[i++] == '-';
    long long n = 0;
    // Capping at INT_MAX + 1 keeps n from overflowing, yet lets a negative number reach INT_MIN.
    for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i)
        n = std::min(n * 10 + (f[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    n = negative ? -n : n;
    return static_cast<int>(std::clamp(n, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}
