/*
 * Keeps on disk what sales and item launches still have to print, one file per entry, so that a
 * crash does not lose the tickets. A file's first line is the entry in JSON; the lines after it
 * name the outputs already done. Salva writes the file, Registra ties it to a key in memory, and
 * Risca strikes outputs until the last one deletes it; Remove and Solta end the tie with and
 * without deleting. Arruma tidies the folder, after which Entradas reads back what is still owed.
 * One mutex guards the active entries, another the notices kept for later.
 */
#include "checkout/EntradasPendentes.h"

#include "checkout/PastaPendentes.h"
#include "foundation/Config.h"
#include "platform/text/ArquivoLinhas.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace pendentes {

namespace {

// The single file an earlier version kept every entry in; read once and moved into the folder.
const QString kAntigo = QStringLiteral("VendasPendentes.json");
const QString kExtensao = QStringLiteral(".json");
// Where gravaArquivo writes before its rename: left by a crash between the two.
const QString kGravando = QStringLiteral(".gravando-");

// The callers an output may have, by a name of their own: the file outlives the enumeration.
const std::pair<Chamador, const char*> kChamadores[] = {
    {Chamador::CozinhaBalcao, "cozinha do balcao"},
    {Chamador::CupomBalcao, "cupom do balcao"},
    {Chamador::Conta, "conta"},
    {Chamador::PedidoCozinha, "pedido da cozinha"},
};

// Thrown by the JSON readers at a field that is missing or does not fit. LeEntrada and MoveAntigo
// catch it, so it stays inside this namespace.
struct Ilegivel {};

// A non-zero `lancamento` makes the entry a launch, otherwise it is a sale. DeJson decides by the
// key's presence, so the two functions must change together. Optional fields are left out rather
// than written as null, for the reader checks the value of a key that is present.
QJsonObject ParaJson(const VendaPendente& v) {
    QJsonObject o;
    if (v.lancamento) {
        o[QStringLiteral("lancamento")] = v.lancamento;
        o[QStringLiteral("item")] = v.item;
    } else {
        o[QStringLiteral("venda")] = v.numVenda;
        o[QStringLiteral("total")] = v.total;
    }
    if (v.senha) o[QStringLiteral("senha")] = *v.senha;
    if (!v.mesas.isEmpty()) o[QStringLiteral("comandas")] = QJsonArray::fromStringList(v.mesas);
    if (v.marca)
        o[QStringLiteral("marca")] = QJsonObject{{QStringLiteral("banco"), v.marca->banco},
                                                 {QStringLiteral("caixa"), v.marca->caixa},
                                                 {QStringLiteral("terminal"), v.marca->terminal},
                                                 {QStringLiteral("valor"), v.marca->valor}};
    QJsonArray saidas;
    for (const SaidaPendente& s : v.saidas) {
        QJsonObject j;
        j[QStringLiteral("nome")] = s.nome;
        // A caller without a row in kChamadores would be written with no `chamador`, and DeJson
        // would then refuse the whole entry: a new caller needs its row there.
        for (const auto& [chamador, nome] : kChamadores)
            if (chamador == s.chamador) j[QStringLiteral("chamador")] = QString::fromLatin1(nome);
        if (s.slot) j[QStringLiteral("impressora")] = int(*s.slot);
        j[QStringLiteral("fonte")] = s.tamanhoFonte;
        j[QStringLiteral("linhas")] = QJsonArray::fromStringList(s.linhas);
        saidas.append(j);
    }
    o[QStringLiteral("saidas")] = saidas;
    return o;
}

// A whole number the entry must hold within `minimo` and the integer range: a larger one is not
// a sale of the database, and a missing one not zero.
int Inteiro(const QJsonValue& v, int minimo) {
    // The tests come before the cast, since converting a double beyond the integer range is
    // undefined. With a minimum of 1, 12 passes; 0, 12.5 and 3000000000 throw.
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) || d < minimo || d > INT_MAX)
        throw Ilegivel{};
    return int(d);
}

double Valor(const QJsonValue& v) {
    if (!v.isDouble() || !std::isfinite(v.toDouble())) throw Ilegivel{};
    return v.toDouble();
}

QStringList Textos(const QJsonValue& v) {
    if (!v.isArray()) throw Ilegivel{};
    QStringList l;
    for (const QJsonValue& t : v.toArray()) {
        // One element that is not text refuses the whole list, rather than printing a ticket with
        // a line short.
        if (!t.isString()) throw Ilegivel{};
        l << t.toString();
    }
    return l;
}

// Reads back what ParaJson writes and throws at the first field that does not fit, so the caller
// gets a whole entry or none. With a launch key present, `venda` and `total` are not looked at.
VendaPendente DeJson(const QJsonValue& valor) {
    if (!valor.isObject()) throw Ilegivel{};
    const QJsonObject o = valor.toObject();
    VendaPendente v;
    if (o.contains(QStringLiteral("lancamento"))) {
        v.lancamento = Inteiro(o.value(QStringLiteral("lancamento")), 1);
        if (!o.value(QStringLiteral("item")).isString()) throw Ilegivel{};
        v.item = o.value(QStringLiteral("item")).toString();
    } else {
        v.numVenda = Inteiro(o.value(QStringLiteral("venda")), 1);
        v.total = Valor(o.value(QStringLiteral("total")));
    }
    if (o.contains(QStringLiteral("senha"))) v.senha = Inteiro(o.value(QStringLiteral("senha")), 0);
    if (o.contains(QStringLiteral("comandas")))
        v.mesas = Textos(o.value(QStringLiteral("comandas")));
    if (o.contains(QStringLiteral("marca"))) {
        // A `marca` that is not an object becomes an empty one here and is refused on the next
        // line for lack of `banco`.
        const QJsonObject m = o.value(QStringLiteral("marca")).toObject();
        if (!m.value(QStringLiteral("banco")).isString()) throw Ilegivel{};
        v.marca = MarcaVenda{m.value(QStringLiteral("banco")).toString(),
                             Inteiro(m.value(QStringLiteral("caixa")), INT_MIN),
                             Inteiro(m.value(QStringLiteral("terminal")), INT_MIN),
                             Valor(m.value(QStringLiteral("valor")))};
    }
    if (!o.value(QStringLiteral("saidas")).isArray()) throw Ilegivel{};
    for (const QJsonValue& js : o.value(QStringLiteral("saidas")).toArray()) {
        if (!js.isObject()) throw Ilegivel{};
        const QJsonObject j = js.toObject();
        SaidaPendente s;
        s.nome = j.value(QStringLiteral("nome")).toString();
        bool conhecido = false;
        for (const auto& [chamador, nome] : kChamadores)
            if (j.value(QStringLiteral("chamador")).toString() == QLatin1String(nome)) {
                s.chamador = chamador;
                conhecido = true;
            }
        if (!conhecido) throw Ilegivel{};
        if (j.contains(QStringLiteral("impressora"))) {
            const int slot = j.value(QStringLiteral("impressora")).toInt(-1);
            // The range is checked while the value is still a plain integer. An absent key leaves
            // the slot unset and refuses nothing.
            if (slot < ImpressoraConferencia || slot > ImpressoraCozinha4) throw Ilegivel{};
            s.slot = SlotImpressora(slot);
        }
        // A missing or non-integer font size falls back to 7 instead of refusing the entry.
        s.tamanhoFonte = j.value(QStringLiteral("fonte")).toInt(7);
        s.linhas = Textos(j.value(QStringLiteral("linhas")));
        // The index is the position in the array and is not stored. The strike lines refer to it,
        // so outputs may be removed only after all have been numbered.
        s.indice = int(v.saidas.size());
        v.saidas << s;
    }
    return v;
}

// What a path turned out to hold: nothing or only blanks, an entry, something that cannot be read
// as one, or a folder.
enum class Estado { Vazio, Lido, Ilegivel, Pasta };

Estado LeEntrada(const QString& arquivo, Lido& lido) {
    QByteArray dados;
    switch (pendentes::Le(arquivo, dados)) {
        case pendentes::Tipo::Ausente:
            return Estado::Vazio;
        case pendentes::Tipo::Pasta:
            return Estado::Pasta;
        case pendentes::Tipo::Outro:
            return Estado::Ilegivel;
        case pendentes::Tipo::Arquivo:
            break;
    }
    if (dados.trimmed().isEmpty()) return Estado::Vazio;
    // Without a line break the whole file is the entry, and the loop over the strikes below finds
    // nothing.
    const qsizetype quebra = dados.indexOf('\n');
    const qsizetype fim = quebra < 0 ? dados.size() : quebra;
    QJsonParseError erro{};
    const QJsonDocument d = QJsonDocument::fromJson(dados.left(fim), &erro);
    if (erro.error != QJsonParseError::NoError) return Estado::Ilegivel;
    try {
        // A document that is an array gives an empty object, which DeJson refuses for lack of
        // `venda`.
        lido.venda = DeJson(d.object());
    } catch (const Ilegivel&) {
        return Estado::Ilegivel;
    }
    lido.arquivo = arquivo;
    // Counted before the struck outputs are taken out, so that the strikes are checked against the
    // full number.
    lido.saidas = int(lido.venda.saidas.size());
    // A line cut by a crash of the machine strikes nothing: the output prints again.
    for (const QByteArray& l : dados.mid(fim + 1).split('\n')) {
        bool ok = false;
        const int i = l.trimmed().toInt(&ok);
        if (ok && i >= 0 && i < lido.saidas) lido.feitas.insert(i);
    }
    lido.venda.saidas.removeIf(
        [&](const SaidaPendente& s) { return lido.feitas.contains(s.indice); });
    return Estado::Lido;
}

// The entries' names in the order saved (the names begin with the moment).
QStringList NomesDasEntradas() {
    // Folders and special files are asked for too, so that Arruma can put them aside. Hidden names
    // are not, which keeps out the dotted copies of unfinished saves.
    return QDir(PastaVendasPendentes())
        .entryList({QStringLiteral("*") + kExtensao},
                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

}  // namespace

// Passes over in silence what is not a readable entry; moving and telling those is Arruma's work.
// An entry with every output struck still comes, with `saidas` empty.
QVector<Lido> Entradas() {
    QVector<Lido> r;
    for (const QString& nome : NomesDasEntradas()) {
        Lido l;
        if (LeEntrada(PastaVendasPendentes() + u'/' + nome, l) == Estado::Lido) r << l;
    }
    return r;
}

namespace {

// Moves an unreadable file, or a folder in a file's place, aside, with the words that tell it.
void PoeIlegivelDeLado(const QString& caminho, bool pasta, QStringList& avisos) {
    const QString guardado = pendentes::PoeDeLado(caminho, QStringLiteral("ilegivel"));
    avisos << MsgPendentesDeLado(caminho, guardado, pasta);
}

// What a sale's save met and could not tell inside its transaction, for the next settle.
std::mutex travaAvisos;
// Touched only under travaAvisos. Arruma and TomaAvisos both empty it as they take it, so a notice
// is handed over once.
QStringList avisosGuardados;

void GaranteAPasta() {
    const QString pasta = PastaVendasPendentes();
    const pendentes::Tipo tipo = pendentes::TipoDe(pasta);
    if (tipo != pendentes::Tipo::Ausente && tipo != pendentes::Tipo::Pasta) {
        // Something else in the folder's place: it is put aside, and the sales go on.
        QStringList avisos;
        // Gathered in a local list first, so the lock is not held while the file is moved.
        PoeIlegivelDeLado(pasta, false, avisos);
        const std::lock_guard<std::mutex> l(travaAvisos);
        avisosGuardados += avisos;
    }
    if (!plat::text::criaPastaPrivada(pasta)) plat::text::falhaGravacao(pasta, errno);
}

}  // namespace

// Returns the path the entry got, which Registra needs for the later strikes and deletion.
QString Salva(const VendaPendente& v) {
    GaranteAPasta();
    const QByteArray dados = QJsonDocument(ParaJson(v)).toJson(QJsonDocument::Compact) + '\n';
    // One the reading would refuse is refused now, while the sale can still be refused.
    if (dados.size() > pendentes::kMaiorEntrada)
        throw std::runtime_error("o que a venda deve imprimir passa do tamanho de uma entrada");
    qint64 momento = QDateTime::currentMSecsSinceEpoch();
    QString arquivo;
    // The moment is zero-filled to 13 digits so that name order is the order saved. A taken name
    // moves it on by one millisecond: sale 57 tries 1700000000000-57.json, then
    // 1700000000001-57.json. A launch has an `l` before its number.
    do {
        arquivo = PastaVendasPendentes() +
                  QStringLiteral("/%1-%2")
                      .arg(momento++, 13, 10, QChar(u'0'))
                      .arg(v.lancamento ? QStringLiteral("l%1").arg(v.lancamento)
                                        : QString::number(v.numVenda)) +
                  kExtensao;
    } while (pendentes::Existe(arquivo));
    plat::text::gravaArquivo(arquivo, dados, plat::text::Pasta::Existente);
    return arquivo;
}

namespace {

// A crash between a save's wait for the disk and its rename leaves the whole entry beside its
// name: it is put in place. One cut before that wait is of a sale whose commit was never sent.
void AcabaGravacoes() {
    const QDir pasta(PastaVendasPendentes());
    for (const QString& nome :
         pasta.entryList({QStringLiteral(".*") + kExtensao + kGravando + QStringLiteral("*")},
                         QDir::Files | QDir::Hidden | QDir::System)) {
        const QString copia = pasta.filePath(nome);
        // The copy is named with a dot, the final name and the suffix. In `.17-5.json.gravando-x`
        // the suffix starts at 10, so the 9 characters from position 1 give `17-5.json`.
        const QString final = pasta.filePath(nome.mid(1, nome.indexOf(kGravando) - 1));
        Lido l;
        const QByteArray de = QFile::encodeName(copia);
        // The final name is tested before the rename, which would otherwise replace the file
        // already there together with its strikes.
        if (LeEntrada(copia, l) != Estado::Lido || pendentes::Existe(final) ||
            ::rename(de.constData(), QFile::encodeName(final).constData()) != 0)
            ::unlink(de.constData());
    }
}

// The older version's file, its entries moved into the folder; a blank one held nothing.
void MoveAntigo(QStringList& avisos) {
    const QString antigo = CaminhoConfig(kAntigo);
    QByteArray dados;
    switch (pendentes::Le(antigo, dados)) {
        case pendentes::Tipo::Ausente:
            return;
        case pendentes::Tipo::Pasta:
            return PoeIlegivelDeLado(antigo, true, avisos);
        case pendentes::Tipo::Outro:
            return PoeIlegivelDeLado(antigo, false, avisos);
        case pendentes::Tipo::Arquivo:
            break;
    }
    if (dados.trimmed().isEmpty()) {
        ::unlink(QFile::encodeName(antigo).constData());
        return;
    }
    // The whole list is read before anything is saved: one bad entry sends the file aside with
    // none of its entries moved.
    QVector<VendaPendente> lista;
    QJsonParseError erro{};
    const QJsonDocument d = QJsonDocument::fromJson(dados, &erro);
    try {
        if (erro.error != QJsonParseError::NoError ||
            !d.object().value(QStringLiteral("vendas")).isArray())
            throw Ilegivel{};
        for (const QJsonValue& v : d.object().value(QStringLiteral("vendas")).toArray())
            lista << DeJson(v);
    } catch (const Ilegivel&) {
        return PoeIlegivelDeLado(antigo, false, avisos);
    }
    // Each saved before the old file goes: a crash in between moves it again, never loses it.
    const QVector<Lido> jaMovidas = Entradas();
    for (const VendaPendente& v : lista) {
        // A run cut short after two of three saves finds those two by number and saves only the
        // third. An entry that carries a mark does not count as moved, though its number be the
        // same.
        const bool movida = std::any_of(jaMovidas.begin(), jaMovidas.end(), [&](const Lido& l) {
            return !l.venda.marca && l.venda.numVenda == v.numVenda;
        });
        if (!movida) Salva(v);
    }
    if (::unlink(QFile::encodeName(antigo).constData()) != 0 && errno != ENOENT)
        plat::text::falhaGravacao(antigo, errno);
}

}  // namespace

// The order matters: whatever stands in the folder's place goes first, then interrupted saves are
// completed and the old file's entries brought in, so that the last pass sees them all. It must
// not run during a Salva, whose temporary copy AcabaGravacoes would take for one left by a crash.
void Arruma(QStringList& avisos) {
    {
        const std::lock_guard<std::mutex> l(travaAvisos);
        avisos += avisosGuardados;
        avisosGuardados.clear();
    }
    const pendentes::Tipo pasta = pendentes::TipoDe(PastaVendasPendentes());
    if (pasta != pendentes::Tipo::Ausente && pasta != pendentes::Tipo::Pasta)
        PoeIlegivelDeLado(PastaVendasPendentes(), false, avisos);
    AcabaGravacoes();
    MoveAntigo(avisos);
    for (const QString& nome : NomesDasEntradas()) {
        const QString arquivo = PastaVendasPendentes() + u'/' + nome;
        Lido l;
        switch (LeEntrada(arquivo, l)) {
            case Estado::Lido:
                break;
            case Estado::Vazio:
                ::unlink(QFile::encodeName(arquivo).constData());
                break;
            case Estado::Ilegivel:
                PoeIlegivelDeLado(arquivo, false, avisos);
                break;
            case Estado::Pasta:
                PoeIlegivelDeLado(arquivo, true, avisos);
                break;
        }
    }
}

namespace {

// An entry being printed by this run: its file, its full number of outputs and the indexes done.
// It mirrors the strike lines, so Risca need not read the file again.
struct Ativa {
    QString arquivo;
    int saidas = 0;
    QSet<int> feitas;
};
std::mutex travaAtivas;
// Keyed by Chave and touched only under travaAtivas. It lives in memory alone: after a restart it
// is empty until Registra is called again.
QHash<qint64, Ativa> ativas;

}  // namespace

// The sign keeps launches and sales apart in one table, for their numbers may coincide: launch 57
// gives -57, sale 57 gives 57.
qint64 Chave(const VendaPendente& v) {
    return v.lancamento ? -qint64(v.lancamento) : v.numVenda;
}

QStringList TomaAvisos() {
    const std::lock_guard<std::mutex> l(travaAvisos);
    return std::exchange(avisosGuardados, {});
}

// `saidas` is the full number, outputs already done included, since Risca compares it with the
// size of `feitas`. A key registered again replaces what it held.
void Registra(qint64 chave, const QString& arquivo, int saidas, const QSet<int>& feitas) {
    const std::lock_guard<std::mutex> l(travaAtivas);
    ativas.insert(chave, Ativa{arquivo, saidas, feitas});
}

bool Ativada(qint64 chave) {
    const std::lock_guard<std::mutex> l(travaAtivas);
    return ativas.contains(chave);
}

// Forgets the key but leaves the file, so the entry is still there for a later reading; Remove
// deletes both.
void Solta(qint64 chave) {
    const std::lock_guard<std::mutex> l(travaAtivas);
    ativas.remove(chave);
}

void Apaga(const QString& arquivo) {
    // A file already gone counts as deleted.
    if (::unlink(QFile::encodeName(arquivo).constData()) != 0 && errno != ENOENT)
        plat::text::falhaGravacao(arquivo, errno);
}

void Remove(qint64 chave) {
    QString arquivo;
    {
        // The path is taken and the key dropped under the lock; the deletion waits until it is
        // released. An unknown key does nothing.
        const std::lock_guard<std::mutex> l(travaAtivas);
        const auto i = ativas.constFind(chave);
        if (i == ativas.cend()) return;
        arquivo = i->arquivo;
        ativas.erase(i);
    }
    Apaga(arquivo);
}

void Risca(qint64 chave, int indice) {
    // Held to the end, file work included, so two strikes cannot both take themselves for the
    // last, nor one append while the other deletes.
    const std::lock_guard<std::mutex> l(travaAtivas);
    const auto i = ativas.find(chave);
    if (i == ativas.end() || i->feitas.contains(indice)) return;
    i->feitas.insert(indice);
    // Copied now, since the erase below invalidates `i`.
    const QString arquivo = i->arquivo;
    // The last output needs no strike line, for the file itself goes. With three outputs and 0 and
    // 2 done, striking 1 ends here.
    if (i->feitas.size() >= i->saidas) {
        ativas.erase(i);
        return Apaga(arquivo);
    }
    const QByteArray linha = QByteArray::number(indice) + '\n';
    // O_APPEND puts the strike after the entry. Without O_CREAT, a file that is gone is not
    // brought back holding only a strike. O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps
    // the open from waiting on a pipe.
    const int fd = ::open(QFile::encodeName(arquivo).constData(),
                          O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) plat::text::falhaGravacao(arquivo, errno);
    const bool escreveu = ::write(fd, linha.constData(), size_t(linha.size())) == linha.size();
    // Kept before the close, which may change errno.
    const int erro = errno;
    ::close(fd);
    if (!escreveu) plat::text::falhaGravacao(arquivo, erro);
}

}  // namespace pendentes

QString PastaVendasPendentes() {
    return PastaDorvel() + QStringLiteral("/VendasPendentes");
}

// Only the outputs still owed come in each entry; the files are left as they are.
QVector<VendaPendente> LeVendasPendentes() {
    QVector<VendaPendente> r;
    for (const pendentes::Lido& l : pendentes::Entradas()) r << l.venda;
    return r;
}

void RiscaSaida(int numVenda, int indice) {
    // A sale's number is its own key in Chave, so it goes through unchanged; launches have
    // negative keys.
    pendentes::Risca(numVenda, indice);
}

QString MsgPendentesDeLado(const QString& arquivo, const QString& guardado, bool pasta) {
    // `pasta` picks feminine or masculine wording in three places, to agree with the folder or the
    // file. The single call with all the arguments replaces the markers in one pass, so a `%2`
    // inside a path is not taken for one.
    return QStringLiteral(
               "|   %1 %2, onde fica o que vendas ainda devem imprimir: %3 como %4. Confira à mão "
               "as vendas que %5 guardava; o caixa continua vendendo   |")
        .arg(pasta ? QStringLiteral("Havia uma pasta no lugar de")
                   : QStringLiteral("Não foi possível ler"),
             arquivo,
             pasta ? QStringLiteral("ela foi guardada") : QStringLiteral("ele foi guardado"),
             guardado, pasta ? QStringLiteral("ela") : QStringLiteral("ele"));
}
