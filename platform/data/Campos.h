#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <stdexcept>

// Field types and value conversions shared by every dataset.
namespace plat::data {

enum class Tipo { Texto, Inteiro, Real, Data, Hora, Momento, Binario };

struct DefCampo {
    QString nome;
    Tipo tipo = Tipo::Texto;
    int tamanho = 0;  // characters of a text field; 0 means no limit
};

// Misuse of a dataset, or a value that does not fit its field; the handler guard shows it.
class ErroDados : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The value as the field stores it: text cut to its width, numbers and dates parsed from text
// (decimal comma or point, dd/mm/yy or dd/mm/yyyy). Empty text for a non-text field is null.
QVariant Converte(const QVariant& v, const DefCampo& def);

// Readings of a stored value; null reads as empty text, 0 or an invalid date.
QString ComoTexto(const QVariant& v);
qlonglong ComoInteiro(const QVariant& v);
double ComoReal(const QVariant& v);
QDate ComoData(const QVariant& v);
QTime ComoHora(const QVariant& v);
QDateTime ComoMomento(const QVariant& v);

// Order of two stored values: null first, numbers by value, text by code point with trailing
// blanks ignored (as the database compares them).
int Compara(const QVariant& a, const QVariant& b);

// The typed getters of anything that reads a field's value by name (a row, a dataset).
template <typename Leitor>
class Leitura {
  public:
    QString texto(const QString& campo) const { return ComoTexto(eu().valor(campo)); }
    qlonglong inteiro(const QString& campo) const { return ComoInteiro(eu().valor(campo)); }
    double real(const QString& campo) const { return ComoReal(eu().valor(campo)); }
    QDate data(const QString& campo) const { return ComoData(eu().valor(campo)); }
    QTime hora(const QString& campo) const { return ComoHora(eu().valor(campo)); }
    QDateTime momento(const QString& campo) const { return ComoMomento(eu().valor(campo)); }
    bool nulo(const QString& campo) const { return eu().valor(campo).isNull(); }

  private:
    const Leitor& eu() const { return static_cast<const Leitor&>(*this); }
};

}  // namespace plat::data
