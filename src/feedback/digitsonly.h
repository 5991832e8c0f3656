#pragma once
// Fields that hold digits only (telephone numbers, the mark): whatever way text
// arrives (typed, pasted, dropped), only its digits are kept.

#include <QString>
#include <QValidator>

namespace chronelle
{

// What a digits-only field holds after an edit turned `previous` into
// `proposed`: the digits of `proposed`, with the newly inserted digits cut so
// that at most `maxLength` remain (0: no limit). `cursor` is the position in
// `proposed` on entry and in the result on return.
QString digitsOnly(const QString& previous, const QString& proposed, int maxLength, int* cursor);

class DigitsOnlyValidator : public QValidator
{
  public:
    explicit DigitsOnlyValidator(int maxLength = 0, QObject* parent = nullptr)
        : QValidator(parent), m_maxLength(maxLength)
    {
    }
    State validate(QString& input, int& pos) const override;

  private:
    int m_maxLength;
    mutable QString m_accepted; // what the field holds
};

} // namespace chronelle
