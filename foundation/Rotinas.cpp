/*
 * Lays out fixed-width ticket lines, turns numbers and dates into SQL text, answers small tests,
 * scales pictures and writes raw lines to a port. The item lines build on quantidade and comCauda,
 * which keep the figures whole and shorten the name instead. The three port routines share one
 * static HandlePorta and need the order AbrePorta, EscrevePorta for each line, FechaPorta, because
 * only the last one closes the port and tells a failure.
 */
#include "foundation/Rotinas.h"

#include "foundation/Config.h"
#include "platform/print/Impressora.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Mensagem.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QWidget>

#include <cmath>
#include <exception>
#include <string>

using plat::text::converteData;
using plat::text::converteFloat;
using plat::text::formataFloat;

QString FormataNumero(const QString& padrao, int largura, double valor) {
    const QString s = formataFloat(padrao, valor);
    // Because of the cap, a 5-character number in a width of 30 comes back with 24 characters, not
    // 30.
    const qsizetype brancos = qMin<qsizetype>(19, largura - s.size());
    return brancos > 0 ? QString(brancos, u' ') + s : s;
}

QString AjustaTexto(const QString& texto, int largura) {
    if (largura <= 0) return QString();
    // An empty text with a width of 200 comes back as 150 blanks, so the result can be shorter
    // than `largura`.
    const qsizetype brancos = qMin<qsizetype>(150, largura - texto.size());
    return (brancos > 0 ? texto + QString(brancos, u' ') : texto).left(largura);
}

QString RepeteTexto(const QString& texto, int vezes) {
    return vezes > 0 ? texto.repeated(vezes) : QString();
}

namespace {

// The name padded to `largura`, cut to leave room for the tail after two blanks.
QString comCauda(const QString& nome, int largura, const QString& cauda) {
    // The line is two columns wider than `largura`: with 34 and the tail "12,50" the name gets 29,
    // then two blanks and 5 make 36. A tail of `largura` characters or more drops the name and is
    // still written whole.
    const qsizetype resta = largura - cauda.size();
    return (resta > 0 ? AjustaTexto(nome, largura).left(resta) : QString()) + QStringLiteral("  ") +
           cauda;
}

QString quantidade(const QString& texto, const QString& fracao, const QString& inteira) {
    const double q = converteFloat(texto.trimmed());
    // A quantity with nothing after the decimal comma takes the `inteira` pattern, so "2,0" prints
    // as 2 while "1,5" goes through `fracao`.
    return formataFloat(q != std::trunc(q) ? fracao : inteira, q);
}

}  // namespace

QString LinhaValor(const QString& rotulo, const QString& valor) {
    return comCauda(rotulo.trimmed(), 34, valor.trimmed());
}

QString LinhaItem(const QString& nome, const QString& quant, const QString& preco,
                  const QString& total) {
    const QString q = quantidade(quant, QStringLiteral("0.###"), QStringLiteral("0"));
    return comCauda(nome.trimmed(), 34, q + u'x' + preco.trimmed() + u'=' + total.trimmed());
}

QString LinhaItemLarga(const QString& nome, const QString& quant, const QString& preco,
                       const QString& total, const QString& fracao) {
    const QString q = quantidade(quant, fracao, QStringLiteral("0"));
    // The name is cut to 30 before it is padded to 36, so a short tail does not let more of it
    // through. A tail of 11 characters such as "2x3,50=7,00" leaves it 25.
    return comCauda(AjustaTexto(nome.trimmed(), 30), 36,
                    q + u'x' + preco.trimmed() + u'=' + total.trimmed());
}

QString LinhaItemColunas(const QString& nome, const QString& quant, const QString& preco,
                         const QString& total) {
    QString q = quantidade(quant, QStringLiteral("0.000"), QStringLiteral("00000"));
    const QString colunas = preco.trimmed() + QStringLiteral("  ") + total.trimmed();
    QString impressas = colunas;
    // The marker is compared after formatting to five digits, and "ADIC " is five characters too,
    // so the name starts in the same column.
    if (q == QStringLiteral("04321")) {
        q = QStringLiteral("ADIC ");
        impressas = preco.trimmed();
    }
    // Measured with the total even when an addition leaves it out, so names are cut alike on both
    // kinds of line. With "3,50" and "7,00" the columns take 10 and the name 20: 5 + 1 + 20 + 2 +
    // 10 = 38.
    const qsizetype resta = 30 - colunas.size();
    const QString n = resta > 0 ? AjustaTexto(nome.trimmed(), 30).left(resta) : QString();
    return q + u' ' + n + QStringLiteral("  ") + impressas;
}

QString NumeroSQL(double valor) {
    QString s = formataFloat(QStringLiteral("0.000"), valor);
    // "INF" and "NAN" have no decimal comma; they pass on for the binding to refuse.
    if (const qsizetype virgula = s.lastIndexOf(u','); virgula >= 0) s[virgula] = u'.';
    return s;
}

QString DataSQL(const QString& data) {
    // The month goes first: 5 March 2024 becomes '03/05/2024', quotes included.
    return u'\'' + converteData(data).toString(QStringLiteral("MM/dd/yyyy")) + u'\'';
}

QString DataSQLCurta(const QString& data) {
    return u'\'' + converteData(data).toString(QStringLiteral("MM/dd/yy")) + u'\'';
}

namespace {
QString sn(bool v) {
    return v ? QStringLiteral("S") : QStringLiteral("N");
}
}  // namespace

QString ValidaData(const QString& texto) {
    return sn(plat::text::leData(texto).has_value());
}
QString ValidaNumero(const QString& texto) {
    return sn(plat::text::leFloat(texto).has_value());
}
QString TestaNumero(const QString& texto) {
    return sn(plat::text::leFloat(texto).has_value());
}

QString TestaBit(int palavra, int bit) {
    // A single bit has nothing in common with the number below it, while 6 & 5 leaves 4 and is
    // refused. The lower bound is needed because 0 would pass that test.
    const bool potencia = bit >= 1 && bit <= 8192 && (bit & (bit - 1)) == 0;
    return sn(potencia && (palavra & bit) != 0);
}

QString RemoveAcentos(const QString& texto) {
    static const struct {
        const char16_t* acentuadas;
        char16_t simples;
    } tabela[] = {
        {u"àáâãäå", u'a'}, {u"ç", u'c'},    {u"èéêë", u'e'}, {u"ìíîï", u'i'},   {u"ñ", u'n'},
        {u"òóôõö", u'o'},  {u"ùüú", u'u'},  {u"ÿ", u'y'},    {u"ÀÁÂÃÄÅ", u'A'}, {u"Ç", u'C'},
        {u"ÈÉÊË", u'E'},   {u"ÌÍÎÏ", u'I'}, {u"Ñ", u'N'},    {u"ÒÓÔÕÖ", u'O'},  {u"ÙÜÚ", u'U'},
    };
    QString r = texto;
    // Each character is replaced in place, so the length stays the same and characters outside the
    // table are kept.
    for (QChar& c : r)
        for (const auto& t : tabela)
            if (std::char_traits<char16_t>::find(
                    t.acentuadas, std::char_traits<char16_t>::length(t.acentuadas), c.unicode())) {
                c = QChar(t.simples);
                break;
            }
    return r;
}

bool FormAberto(const QMetaObject& classe) {
    // The list holds hidden widgets too, so a window that exists but is not shown counts as open.
    for (QWidget* w : QApplication::allWidgets())
        if (w->metaObject()->inherits(&classe)) return true;
    return false;
}

QByteArray RedimensionaImagem(const QByteArray& fonte, int largura, int altura,
                              const QByteArray& formato) {
    QBuffer entrada;
    entrada.setData(fonte);
    entrada.open(QIODevice::ReadOnly);
    QImageReader leitor(&entrada);
    // The format has to be asked before read(): once the picture has been read, the reader may no
    // longer report one.
    const QByteArray tipo = formato.isEmpty() ? leitor.format() : formato;
    const QImage imagem = leitor.read();
    if (imagem.isNull() || largura <= 0 || altura <= 0) return QByteArray();
    // The proportions of the source are not kept; the picture fills exactly the size asked for.
    const QImage nova =
        imagem.scaled(largura, altura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray saida;
    QBuffer b(&saida);
    b.open(QIODevice::WriteOnly);
    if (!nova.save(&b, tipo.constData())) return QByteArray();
    return saida;
}

int HoraParaMinutos(const QString& hora) {
    // The parts are taken by position, so the hour needs two digits: "08:30" gives 8 * 60 + 30 =
    // 510. A result of 0 can also be midnight.
    const auto h = plat::text::leInteiro(hora.mid(0, 2));
    const auto m = plat::text::leInteiro(hora.mid(3, 2));
    return (h && m) ? *h * 60 + *m : 0;
}

QString TempoAberta(int minutos) {
    return QStringLiteral("Aberta a %1 horas e %2 minutos").arg(minutos / 60).arg(minutos % 60);
}

int ParteData(int parte, const QDate& data) {
    switch (parte) {
        case 1:
            return data.day();
        case 2:
            return data.month();
        case 3:
            return data.year();
        default:
            return -1;
    }
}

QString CodigoImpressora(const QString& indice) {
    // The position in this table is the printer number, so the order matters and its length must
    // match the 16 indices below. The choice is compared as text: "3" gives S1, but "03" gives VI.
    static const char* const codigos[] = {"VI", "SM1", "SM2", "S1", "S2", "S3",  "S4",  "S5",
                                          "S6", "S7",  "JT",  "JT", "VI", "SM3", "SM4", "MSP"};
    static const QStringList indices = [] {
        QStringList l;
        for (int i = 0; i < 16; ++i) l << QString::number(i);
        return l;
    }();
    const qsizetype i = indices.indexOf(indice);
    return i >= 0 ? QString::fromLatin1(codigos[i]) : QStringLiteral("VI");
}

QString CaminhoPorta(const QString& porta) {
    return plat::print::caminhoPorta(porta, Instalacao::DispositivoPorta(porta));
}

namespace {
struct HandlePorta {
    plat::print::Porta porta;
    bool trabalho = false;  // from AbrePorta to FechaPorta
    bool falhou = false;
};
HandlePorta& handlePorta() {
    static HandlePorta h;
    return h;
}
}  // namespace

bool AbrePorta(const QString& porta) {
    HandlePorta& h = handlePorta();
    // Set before the opening is tried, so that FechaPorta also tells a port that did not open; the
    // next line drops any failure left from an earlier job.
    h.trabalho = true;
    h.falhou = !h.porta.abre(CaminhoPorta(porta));
    return !h.falhou;
}

void EscrevePorta(const QString& texto) {
    HandlePorta& h = handlePorta();
    bool ok = false;
    try {
        // An exception from the conversion or the write leaves `ok` false and counts as a failed
        // line, so it does not reach the caller.
        ok = h.porta.escreve(plat::text::paraCp1252(texto.left(42)) + "\r\n");
    } catch (const std::exception&) {
    }
    if (h.trabalho && !ok) h.falhou = true;
}

// Told once, at the end: a port given up at its deadline fails every further line at once.
void FechaPorta() {
    HandlePorta& h = handlePorta();
    h.porta.fecha();
    const bool avisa = h.trabalho && h.falhou;
    // The flags are cleared before the message is shown, so the job is already over while it is on
    // screen.
    h.trabalho = h.falhou = false;
    if (avisa) plat::ui::ShowMessage(QStringLiteral("    Erro ao tentar imprimir     "));
}
