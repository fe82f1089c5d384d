// A text box's limit that cuts only between characters.
#pragma once

#include <QValidator>

class QLineEdit;

namespace ui {

// Holds a text box to at most limit UTF-16 units. What does not fit is dropped from the end of
// what went in last, back to where a character begins, so that no surrogate pair is split and no
// mark is cut from its base (nor a flag, an emoji sequence or a Hangul syllable in two).
class LengthLimit : public QValidator {
    Q_OBJECT

public:
    // Gives box the limit.
    static void install(QLineEdit& box, int limit);

    State validate(QString& text, int& cursor) const override;

private:
    LengthLimit(int limit, QObject* parent);

    int limit;
};

} // namespace ui
