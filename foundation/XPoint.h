// An integer point, copied by value; x grows to the right and y downwards.
// Its text form is "x<sep>y" (the data files use ","); missing numbers read as 0.
#pragma once

#include <string>
#include <string_view>

struct XPoint {
    int x = 0;
    int y = 0;

    // x and y from tokens 0 and 1 of text split at separator (StringToInt of each).
    static XPoint FromString(std::string_view text, std::string_view separator);
    std::string ToString(std::string_view separator) const;

    friend bool operator==(const XPoint&, const XPoint&) = default;
};
