#include "CsvText.h"

#include "CodePage932.h"

#include <QStringDecoder>

namespace ledger {
namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// Whether the bytes are UTF-8 throughout; the decoder says so by its error
// state, never by a replacement character left in a valid text.
bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

QString unreadable(const QString& encoding, qsizetype at)
{
    return QStringLiteral("ファイルを%1として読めません（%2バイト目）").arg(encoding).arg(at + 1);
}

}  // namespace

std::optional<CsvEncoding> DetectCsvEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf8Mark))
        return CsvEncoding::Utf8WithMark;
    if (isUtf8(bytes))
        return CsvEncoding::Utf8;
    if (std::holds_alternative<QString>(DecodeCodePage932(bytes)))
        return CsvEncoding::CodePage932;
    return std::nullopt;
}

std::variant<QString, QString> DecodeCsvText(const QByteArray& bytes, CsvEncoding encoding)
{
    if (encoding == CsvEncoding::CodePage932) {
        auto text = DecodeCodePage932(bytes);
        if (const auto* stop = std::get_if<CodePageStop>(&text))
            return std::variant<QString, QString>(std::in_place_index<1>, unreadable(QStringLiteral("Shift_JIS"), stop->at));
        return std::variant<QString, QString>(std::in_place_index<0>, std::get<QString>(std::move(text)));
    }
    QByteArrayView view(bytes);
    if (view.startsWith(QByteArrayView(kUtf8Mark)))
        view = view.sliced(kUtf8Mark.size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(view);
    if (decoder.hasError()) {
        // The decoder does not say where; the first replacement character
        // of the text read so far is near enough for the message, and the
        // bytes before it are counted exactly by encoding them again.
        const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
        const qsizetype at = (bad < 0 ? 0 : text.first(bad).toUtf8().size()) +
                             (view.size() < bytes.size() ? kUtf8Mark.size() : 0);
        return std::variant<QString, QString>(std::in_place_index<1>, unreadable(QStringLiteral("UTF-8"), at));
    }
    return std::variant<QString, QString>(std::in_place_index<0>, std::move(text));
}

std::variant<CsvFileText, QString> ReadCsvFileText(const QByteArray& bytes, std::optional<CsvEncoding> encoding)
{
    if (!encoding)
        encoding = DetectCsvEncoding(bytes);
    if (!encoding)
        return QStringLiteral("ファイルの文字コードがUTF-8でもShift_JISでもありません");
    std::variant<QString, QString> decoded = DecodeCsvText(bytes, *encoding);
    if (decoded.index() == 1)
        return std::get<1>(std::move(decoded));
    return CsvFileText{*encoding, std::get<0>(std::move(decoded))};
}

QChar DetectCsvSeparator(const QString& text)
{
    bool quoted = false;
    bool tab = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            break;
        else if (c == QLatin1Char(','))
            return QLatin1Char(',');
        else if (c == QLatin1Char('\t'))
            tab = true;
    }
    return tab ? QLatin1Char('\t') : QLatin1Char(',');
}

}  // namespace ledger
