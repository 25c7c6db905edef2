/*
 * Converts loosely typed values to and from the types a dataset field can have, and orders them.
 * Converte picks the Como... reading that matches the field type. Those readings pass values of a
 * fitting type through and hand text to the parsers at the top, which throw ErroDados on what they
 * cannot read. Compara falls back on ComoTexto when two values share no direct order.
 */
#include "platform/data/Campos.h"

#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"

#include <QMetaType>

#include <cmath>

namespace plat::data {

namespace {

// Bool counts as a number, so true compares equal to 1.
bool ehNumero(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::Bool:
            return true;
        default:
            return false;
    }
}

// Being noreturn, this can end a function that returns a value without a dummy return after it.
[[noreturn]] void invalido(const QString& texto, const char* tipo) {
    throw ErroDados(QStringLiteral("'%1' não é um valor %2 válido")
                        .arg(texto, QString::fromUtf8(tipo))
                        .toStdString());
}

double realDeTexto(const QString& bruto) {
    if (const auto d = plat::text::leReal(bruto)) return *d;
    invalido(bruto, "numérico");
}

// A typed date is read as every window reads one (plat::text); the ISO form too.
QDate dataDeTexto(const QString& bruto) {
    if (const auto d = plat::text::leData(bruto)) return *d;
    const QDate d = QDate::fromString(bruto.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) return d;
    invalido(bruto, "de data");
}

QTime horaDeTexto(const QString& bruto) {
    const QString t = bruto.trimmed();
    // The first format that fits wins. 14:30 fails the two with seconds and is read by the third
    // as 14:30:00.
    for (const char* f : {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm"}) {
        const QTime h = QTime::fromString(t, QString::fromLatin1(f));
        if (h.isValid()) return h;
    }
    invalido(bruto, "de hora");
}

// Strips blanks at the end but not tabs or leading blanks, so a value padded to its column width
// equals the same text unpadded.
QString semBrancosFinais(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n);
}

}  // namespace

QVariant Converte(const QVariant& v, const DefCampo& def) {
    if (v.isNull()) return {};
    const bool texto = v.typeId() == QMetaType::QString;
    // Blank input means no value for numbers and dates. For a text field it stays text, and for a
    // binary one it stays data.
    if (texto && def.tipo != Tipo::Texto && def.tipo != Tipo::Binario &&
        v.toString().trimmed().isEmpty())
        return {};
    switch (def.tipo) {
        case Tipo::Texto: {
            QString s = ComoTexto(v);
            // Text that is too long is cut silently: with tamanho 5, CENTRO is stored as CENTR.
            if (def.tamanho > 0 && s.size() > def.tamanho) s.truncate(def.tamanho);
            return s;
        }
        case Tipo::Inteiro:
            return ComoInteiro(v);
        case Tipo::Real:
            return ComoReal(v);
        case Tipo::Data:
            return ComoData(v);
        case Tipo::Hora:
            return ComoHora(v);
        case Tipo::Momento:
            return ComoMomento(v);
        case Tipo::Binario:
            return v.toByteArray();
    }
    return v;
}

QString ComoTexto(const QVariant& v) {
    if (v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as 0,3.
            // The comma replaces the point for display.
            return QString::number(v.toDouble(), 'g', 15)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        case QMetaType::QDate:
            // The year is written with two digits, so 1924 and 2024 give the same text. Do not use
            // this form where the century matters.
            return v.toDate().toString(QStringLiteral("dd/MM/yy"));
        case QMetaType::QTime:
            return v.toTime().toString(QStringLiteral("hh:mm:ss"));
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss"));
        default:
            return v.toString();
    }
}

qlonglong ComoInteiro(const QVariant& v) {
    if (v.isNull()) return 0;
    // Real values are rounded with halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Text
    // is stricter: 2,5 is not a whole number and throws.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return std::llround(v.toDouble());
    if (ehNumero(v)) return v.toLongLong();
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok) invalido(t, "inteiro");
    return n;
}

double ComoReal(const QVariant& v) {
    if (v.isNull()) return 0;
    if (ehNumero(v)) return v.toDouble();
    const QString t = v.toString();
    if (t.trimmed().isEmpty()) return 0;
    return realDeTexto(t);
}

QDate ComoData(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    // The time of day is dropped. A value that is neither a date, a moment nor text, such as a
    // number, is refused below.
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) return dataDeTexto(v.toString());
    invalido(v.toString(), "de data");
}

QTime ComoHora(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QTime) return v.toTime();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
    if (v.typeId() == QMetaType::QString) return horaDeTexto(v.toString());
    invalido(v.toString(), "de hora");
}

QDateTime ComoMomento(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    // A date without a time becomes midnight of that day, as does text without a time part.
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        // The text is already trimmed, so the first blank separates date from time: 05/03/24 14:30
        // splits into 05/03/24 and 14:30. Further blanks between them do no harm, because
        // horaDeTexto trims its part.
        const qsizetype espaco = t.indexOf(QLatin1Char(' '));
        if (espaco < 0) return QDateTime(dataDeTexto(t), QTime(0, 0));
        return QDateTime(dataDeTexto(t.left(espaco)), horaDeTexto(t.mid(espaco + 1)));
    }
    invalido(v.toString(), "de data e hora");
}

int Compara(const QVariant& a, const QVariant& b) {
    // Two nulls are equal, and a null comes before any value.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // Numbers of different types meet as doubles, so the integer 2 equals the real 2.0.
    if (ehNumero(a) && ehNumero(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int ta = a.typeId(), tb = b.typeId();
    // Dates need their own comparison, since as text 01/02/24 would come before 15/01/24.
    if (ta == tb &&
        (ta == QMetaType::QDate || ta == QMetaType::QTime || ta == QMetaType::QDateTime)) {
        const auto o = QVariant::compare(a, b);
        return o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
    }
    // Pairs of unlike types are compared as text, character by character: the text 9 comes after
    // the number 10, because 9 is greater than 1.
    const int c = semBrancosFinais(ComoTexto(a)).compare(semBrancosFinais(ComoTexto(b)));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace plat::data
