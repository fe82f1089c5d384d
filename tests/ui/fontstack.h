// The font stack the look references are kept by, one set each.
#pragma once

#include <QString>

#include <optional>

// The running font stack, as "qt6.4-freetype2.12": the versions of the Qt and the FreeType
// libraries loaded, down to the minor release, which is where drawing has changed. Nullopt where
// the text is not drawn as the references hold it, by FreeType as fontconfig sets it up.
std::optional<QString> fontStack();
