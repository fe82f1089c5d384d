// The narrow set of control operations through which the play logic keeps its state in the window.
#pragma once

#include "colour.h"

#include <cstdint>
#include <string>

namespace core {

inline constexpr int BoardCellCount = 16; // Picture1(i) and Picture3(i)
inline constexpr int SwatchCount = 5;     // Picture2(i): four swatches and the indicator

// Board cells Picture1, swatches Picture2, answer cells Picture3 and the few other controls the
// play logic touches. A colour reads back exactly what was written. Indexes are always in range:
// 0 to 15 for Picture1 and Picture3, 0 to 4 for Picture2. Texts are UTF-8.
class Surface {
public:
    virtual ~Surface() = default;

    virtual Colour picture1Colour(int i) const = 0;
    virtual void setPicture1Colour(int i, Colour c) = 0;
    virtual Colour picture2Colour(int i) const = 0;
    virtual void setPicture2Colour(int i, Colour c) = 0;
    virtual Colour picture3Colour(int i) const = 0;
    virtual void setPicture3Colour(int i, Colour c) = 0;

    // A hidden answer cell is neither drawn nor clickable.
    virtual bool picture3Visible(int i) const = 0;
    virtual void setPicture3Visible(int i, bool visible) = 0;

    virtual std::string text1() const = 0;
    virtual void setText1(const std::string& text) = 0;
    virtual void setText2(const std::string& text) = 0;
    virtual void setText3(const std::string& text) = 0;
    virtual void setLabel3(const std::string& text) = 0;
    virtual void setLabel14Visible(bool visible) = 0;

    // 0 stops the timer; any other period gives one tick per period.
    virtual void setTimer1Period(std::int32_t milliseconds) = 0;

    // One short sound; returns at once.
    virtual void beep() = 0;
};

} // namespace core
