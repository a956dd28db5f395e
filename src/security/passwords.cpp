/*
 * Keeps log-on passwords as Thai code page bytes. FitText cuts or pads a password to a fixed
 * width. ScramblePassword chains each byte onto the byte before it, starting from a first byte
 * drawn at random, and UnscramblePassword undoes that chain. StoredPassword and OldPasswordMatches
 * prefer the plain passwordNew value and fall back on the scrambled bytes only when that value is
 * blank after trimming.
 */
#include "security/passwords.h"

#include "db/cp874.h"

#include <QRandomGenerator>

namespace Passwords {

// Trims first, then cuts or pads: FitText("ab ", 4, '*') gives "ab**".
QString FitText(const QString& text, int n, QChar fill)
{
    QString out = text.trimmed();
    if (out.size() > n)
        out.truncate(n);
    while (out.size() < n)
        out.append(fill);
    return out;
}

bool Storable(const QString& password) { return Cp874::represents(password); }

QString NotStorableMessage(bool thai)
{
    // Thai text when thai is true, English otherwise.
    return thai ? QStringLiteral("รหัสผ่านมีตัวอักษรที่ระบบเก็บไม่ได้ กรุณาใช้ตัวอักษรไทย อังกฤษ หรือตัวเลข")
                : QStringLiteral("The password holds a character that cannot be stored. Use Thai or English letters and digits.");
}

QByteArray ScramblePassword(const QString& password)
{
    // 0..254, as the suite's other programs draw it.
    return ScramblePassword(password, int(QRandomGenerator::global()->bounded(255)));
}

// Each output byte is the previous output byte plus the plain byte, modulo 256. With first 10 and
// plain "AB", 10+65 gives 75 and 75+66 gives 141.
QByteArray ScramblePassword(const QString& password, int first)
{
    // One byte per character: the Thai code page has a byte for every
    // character a log-on password is typed with.
    const QByteArray plain = Cp874::encode(FitText(password, kLength, QLatin1Char(' ')));
    QByteArray out;
    out.reserve(kScrambledLength);
    out.append(char(first & 0xFF));
    for (int i = 0; i < kLength; ++i)
        out.append(char((static_cast<unsigned char>(out.at(i)) + static_cast<unsigned char>(plain.at(i))) & 0xFF));
    return out;
}

QString UnscramblePassword(const QByteArray& scrambled)
{
    // Both operands are read from the untouched input, so the direction of the loop does not
    // change the result. right(kLength) then keeps the last kLength characters, which leaves out
    // the random start.
    QByteArray plain = scrambled;
    // From the end down to the second byte, each against the stored byte before it.
    for (qsizetype i = plain.size() - 1; i >= 1; --i)
        plain[i] = char(
            (static_cast<unsigned char>(scrambled.at(i)) - static_cast<unsigned char>(scrambled.at(i - 1))) & 0xFF);
    return Cp874::decode(plain.right(kLength)).trimmed();
}

QString StoredPassword(const QByteArray& passwordNew, const QByteArray& scrambled)
{
    const QString current = Cp874::decode(passwordNew).trimmed();
    // The scrambled form is read only when passwordNew decodes to blank text.
    return current.isEmpty() ? UnscramblePassword(scrambled) : current;
}

bool LogonPasswordMatches(const QString& typed, const QByteArray& passwordNew)
{
    return Cp874::matches(typed, passwordNew.trimmed());
}

bool OldPasswordMatches(const QString& typed, const QByteArray& passwordNew, const QByteArray& scrambled)
{
    const QByteArray stored = passwordNew.trimmed();
    // With no plain password stored, the typed text is compared with the unscrambled one, both
    // trimmed.
    if (stored.isEmpty())
        return typed.trimmed() == UnscramblePassword(scrambled).trimmed();
    return LogonPasswordMatches(typed.trimmed(), stored);
}

} // namespace Passwords
