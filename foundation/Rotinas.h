#pragma once

#include <QByteArray>
#include <QDate>
#include <QMetaObject>
#include <QString>

// The library of free routines every window calls: fixed-width texts for the printed tickets,
// SQL literals, "S"/"N" tests, accents, pictures, times and the raw port output.

// The value through a number pattern ("000000", "0.00", "#,##0.00"), right-aligned in `largura`
// columns with at most 19 blanks in front; a longer result is returned whole.
QString FormataNumero(const QString& padrao, int largura, double valor);
// The text padded with blanks (at most 150) and cut to `largura`.
QString AjustaTexto(const QString& texto, int largura);
// The text `vezes` times in a row; empty when `vezes` is 0 or less.
QString RepeteTexto(const QString& texto, int vezes);

// 36 columns: the label on the left, the value at the right end.
QString LinhaValor(const QString& rotulo, const QString& valor);
// 36 columns ending in quantity "x" price "=" total. A quantity that is not a number throws
// plat::text::ErroConversao, as do the other two item lines.
QString LinhaItem(const QString& nome, const QString& quant, const QString& preco,
                  const QString& total);
// 38 columns, the quantity first and price and total in columns; 4321 marks an addition.
QString LinhaItemColunas(const QString& nome, const QString& quant, const QString& preco,
                         const QString& total);
// 38 columns ending in quantity "x" price "=" total; a fractional quantity is written
// through `fracao`.
QString LinhaItemLarga(const QString& nome, const QString& quant, const QString& preco,
                       const QString& total, const QString& fracao = QStringLiteral("0.#"));

// Three decimals with "." whatever the locale: 12.5 gives 12.500. Queries bind their values;
// this is kept for texts that show a number the SQL way.
QString NumeroSQL(double valor);
// '<mm>/<dd>/<yyyy>' of a dd/mm/yy text; an invalid date throws plat::text::ErroConversao.
QString DataSQL(const QString& data);
// '<mm>/<dd>/<yy>'; an invalid date throws plat::text::ErroConversao.
QString DataSQLCurta(const QString& data);

// "S" or "N".
QString ValidaData(const QString& texto);
QString ValidaNumero(const QString& texto);
QString TestaNumero(const QString& texto);
// "S" when `bit` is one of 1, 2, 4 ... 8192 and is set in `palavra`.
QString TestaBit(int palavra, int bit);

QString RemoveAcentos(const QString& texto);

// Whether a window of that class, or of one derived from it, exists now.
bool FormAberto(const QMetaObject& classe);
template <typename Janela>
bool FormAberto() {
    return FormAberto(Janela::staticMetaObject);
}

// The picture (encoded bytes, as stored) stretched onto largura x altura and encoded as
// `formato` ("JPEG", "PNG"...), or in the source's own format when none is given. Empty when
// the source is not a picture.
QByteArray RedimensionaImagem(const QByteArray& fonte, int largura, int altura,
                              const QByteArray& formato = QByteArray());

// "hh:mm" as minutes; 0 when either part is not a whole number.
int HoraParaMinutos(const QString& hora);
// "Aberta a H horas e M minutos".
QString TempoAberta(int minutos);
// Day (1), month (2) or four-digit year (3) of the date; -1 for any other part.
int ParteData(int parte, const QDate& data);

// Legacy code of a numeric printer choice ("VI" for anything not in the table).
QString CodigoImpressora(const QString& indice);

// Device a port name stands for: the installation's map first, then the built-in rule.
QString CaminhoPorta(const QString& porta);

// The one raw port of the process, for a job from AbrePorta to FechaPorta. A port that cannot be
// opened or a line it does not take is told once for the job, by FechaPorta, with
// "    Erro ao tentar imprimir     "; the further lines are still attempted.
bool AbrePorta(const QString& porta);
// The first 42 characters and CR LF, unbuffered; outside a job it is refused without a word.
void EscrevePorta(const QString& texto);
void FechaPorta();
