// A text box's limit that cuts only between characters.
#pragma once

#include <QValidator>

namespace ui {

// Holds a text box to at most limit UTF-16 units. What does not fit is dropped from the end of
// what went in last, back to where a character begins, so that no surrogate pair is split and no
// mark is cut from its base (nor a flag, an emoji sequence or a Hangul syllable in two).
class LengthLimit : public QValidator {
    Q_OBJECT

public:
    explicit LengthLimit(int limit, QObject* parent = nullptr);

    State validate(QString& text, int& cursor) const override;

private:
    int limit;
};

} // namespace ui
