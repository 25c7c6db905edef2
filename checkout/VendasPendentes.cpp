#include "checkout/VendasPendentes.h"

#include "checkout/PastaPendentes.h"
#include "foundation/Config.h"
#include "foundation/UnitLogon.h"
#include "platform/db/LeituraEmFundo.h"
#include "platform/text/ArquivoLinhas.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

struct Ilegivel {};

// An entry's key among what this program holds: a sale's number, a launch's item key below zero.
qint64 ChavePendente(const VendaPendente& v) {
    return v.lancamento ? -qint64(v.lancamento) : v.numVenda;
}

// Output `indice` of the entry is done; from any thread.
void RiscaChave(qint64 chave, int indice);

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
        if (!t.isString()) throw Ilegivel{};
        l << t.toString();
    }
    return l;
}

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
            if (slot < ImpressoraConferencia || slot > ImpressoraCozinha4) throw Ilegivel{};
            s.slot = SlotImpressora(slot);
        }
        s.tamanhoFonte = j.value(QStringLiteral("fonte")).toInt(7);
        s.linhas = Textos(j.value(QStringLiteral("linhas")));
        s.indice = int(v.saidas.size());
        v.saidas << s;
    }
    return v;
}

// One entry's file: the entry as saved on its first line, then the place of each output struck
// off since, a line each, appended.
struct Lido {
    QString arquivo;
    VendaPendente venda;  // its outputs still to print
    int saidas = 0;       // as saved
    QSet<int> feitas;
};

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
    const qsizetype quebra = dados.indexOf('\n');
    const qsizetype fim = quebra < 0 ? dados.size() : quebra;
    QJsonParseError erro{};
    const QJsonDocument d = QJsonDocument::fromJson(dados.left(fim), &erro);
    if (erro.error != QJsonParseError::NoError) return Estado::Ilegivel;
    try {
        lido.venda = DeJson(d.object());
    } catch (const Ilegivel&) {
        return Estado::Ilegivel;
    }
    lido.arquivo = arquivo;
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
    return QDir(PastaVendasPendentes())
        .entryList({QStringLiteral("*") + kExtensao},
                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

QVector<Lido> Entradas() {
    QVector<Lido> r;
    for (const QString& nome : NomesDasEntradas()) {
        Lido l;
        if (LeEntrada(PastaVendasPendentes() + u'/' + nome, l) == Estado::Lido) r << l;
    }
    return r;
}

// Moves an unreadable file, or a folder in a file's place, aside, with the words that tell it.
void PoeIlegivelDeLado(const QString& caminho, bool pasta, QStringList& avisos) {
    const QString guardado = pendentes::PoeDeLado(caminho, QStringLiteral("ilegivel"));
    avisos << MsgPendentesDeLado(caminho, guardado, pasta);
}

// What a sale's save met and could not tell inside its transaction, for the next settle.
std::mutex travaAvisos;
QStringList avisosGuardados;

void GaranteAPasta() {
    const QString pasta = PastaVendasPendentes();
    const pendentes::Tipo tipo = pendentes::TipoDe(pasta);
    if (tipo != pendentes::Tipo::Ausente && tipo != pendentes::Tipo::Pasta) {
        // Something else in the folder's place: it is put aside, and the sales go on.
        QStringList avisos;
        PoeIlegivelDeLado(pasta, false, avisos);
        const std::lock_guard<std::mutex> l(travaAvisos);
        avisosGuardados += avisos;
    }
    if (!plat::text::criaPastaPrivada(pasta)) plat::text::falhaGravacao(pasta, errno);
}

// Saved whole with one wait for the disk; answers the file.
QString Salva(const VendaPendente& v) {
    GaranteAPasta();
    const QByteArray dados = QJsonDocument(ParaJson(v)).toJson(QJsonDocument::Compact) + '\n';
    // One the reading would refuse is refused now, while the sale can still be refused.
    if (dados.size() > pendentes::kMaiorEntrada)
        throw std::runtime_error("o que a venda deve imprimir passa do tamanho de uma entrada");
    qint64 momento = QDateTime::currentMSecsSinceEpoch();
    QString arquivo;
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

// A crash between a save's wait for the disk and its rename leaves the whole entry beside its
// name: it is put in place. One cut before that wait is of a sale whose commit was never sent.
void AcabaGravacoes() {
    const QDir pasta(PastaVendasPendentes());
    for (const QString& nome :
         pasta.entryList({QStringLiteral(".*") + kExtensao + kGravando + QStringLiteral("*")},
                         QDir::Files | QDir::Hidden | QDir::System)) {
        const QString copia = pasta.filePath(nome);
        const QString final = pasta.filePath(nome.mid(1, nome.indexOf(kGravando) - 1));
        Lido l;
        const QByteArray de = QFile::encodeName(copia);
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
        const bool movida = std::any_of(jaMovidas.begin(), jaMovidas.end(), [&](const Lido& l) {
            return !l.venda.marca && l.venda.numVenda == v.numVenda;
        });
        if (!movida) Salva(v);
    }
    if (::unlink(QFile::encodeName(antigo).constData()) != 0 && errno != ENOENT)
        plat::text::falhaGravacao(antigo, errno);
}

// Puts in order what the folder holds before it is settled: the older file moved in, what cannot
// be read put aside and told, what holds nothing gone.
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

// The entries whose outputs are being printed, by sale number, for their strike-offs, which may
// come from another thread.
struct Ativa {
    QString arquivo;
    int saidas = 0;
    QSet<int> feitas;
};
std::mutex travaAtivas;
QHash<qint64, Ativa> ativas;

void Registra(qint64 chave, const QString& arquivo, int saidas, const QSet<int>& feitas) {
    const std::lock_guard<std::mutex> l(travaAtivas);
    ativas.insert(chave, Ativa{arquivo, saidas, feitas});
}

bool Ativada(qint64 chave) {
    const std::lock_guard<std::mutex> l(travaAtivas);
    return ativas.contains(chave);
}

void Solta(qint64 chave) {
    const std::lock_guard<std::mutex> l(travaAtivas);
    ativas.remove(chave);
}

// No wait for the disk: a removal a crash of the machine loses is settled again by the sale.
void Apaga(const QString& arquivo) {
    if (::unlink(QFile::encodeName(arquivo).constData()) != 0 && errno != ENOENT)
        plat::text::falhaGravacao(arquivo, errno);
}

// The entry goes whole.
void Remove(qint64 chave) {
    QString arquivo;
    {
        const std::lock_guard<std::mutex> l(travaAtivas);
        const auto i = ativas.constFind(chave);
        if (i == ativas.cend()) return;
        arquivo = i->arquivo;
        ativas.erase(i);
    }
    Apaga(arquivo);
}

// Each output handed over in order, struck off once it came out or the cashier gave it up,
// whatever order its printers finish in (a port's queue tells on the window's thread). The
// program's end strikes off nothing: what it cut prints at the next start, once. Whatever else
// fails is told and the output given up, as one the cashier gave up.
void ImprimeSaidas(const VendaPendente& v, std::vector<std::exception_ptr>& falhas) {
    const qint64 n = ChavePendente(v);
    if (v.saidas.isEmpty()) {
        try {
            Remove(n);
        } catch (...) {
            falhas.push_back(std::current_exception());
        }
        return;
    }
    // A file that cannot be saved is told once for the sale: the next strike-offs meet the same
    // file. Into `falhas` while this runs, in a box of its own afterwards.
    struct Riscos {
        bool falhou = false;
        std::vector<std::exception_ptr>* falhas = nullptr;
    };
    const auto riscos = std::make_shared<Riscos>();
    riscos->falhas = &falhas;
    for (const SaidaPendente& s : v.saidas) {
        RetornoImpressao r;
        r.nome = s.nome;
        r.feito = [n, indice = s.indice, riscos](bool) {
            try {
                RiscaChave(n, indice);
            } catch (...) {
                if (std::exchange(riscos->falhou, true)) return;
                if (riscos->falhas)
                    riscos->falhas->push_back(std::current_exception());
                else
                    plat::ui::Guarda([e = std::current_exception()] { std::rethrow_exception(e); });
            }
        };
        BufferImpressao b;
        b.tamanhoFonte = s.tamanhoFonte;
        for (const QString& l : s.linhas) b.adiciona(l);
        bool entregue = false;
        plat::ui::Guarda([&] {
            entregue = ImprimeOuOferece(s.nome, [&] {
                if (s.slot) {
                    OpcoesImpressao o = OpcoesDe(s.chamador);
                    o.retorno = r;
                    ImprimeTexto(b, *s.slot, o);
                } else {
                    Imprime(b, s.chamador, false, r);
                }
            });
        });
        // A box the end closed answered nothing: the output stays for the next start.
        if (!entregue && !plat::ui::ProgramaEncerrando()) r.feito(false);
    }
    riscos->falhas = nullptr;
}

void ContaFalhas(const std::vector<std::exception_ptr>& falhas) {
    for (const std::exception_ptr& f : falhas)
        plat::ui::Guarda([&f] { std::rethrow_exception(f); });
}

// The rows the entry's key finds: a sale's FATURA rows by its number; a launch's item, one row
// when it stands.
QVector<FaturaLida> LinhasDaEntrada(plat::db::Conexao& c, const VendaPendente& v) {
    if (!v.lancamento) return FaturasDaVenda(c, v.numVenda);
    QVector<FaturaLida> r;
    for (size_t i = 0; i < c.executa(SqlItemLancado, {v.lancamento}).linhas().size(); ++i)
        r << FaturaLida{};
    return r;
}

VendasPendentes* unica = nullptr;

}  // namespace

QString PastaVendasPendentes() {
    return PastaDorvel() + QStringLiteral("/VendasPendentes");
}

DestinoPendente DestinoDaEntrada(const VendaPendente& v,
                                 const std::optional<QVector<FaturaLida>>& linhas) {
    if (!linhas) return DestinoPendente::OutroBanco;
    if (linhas->isEmpty()) return DestinoPendente::NaoGravada;
    // A launch's key is its database's own: nothing else holds it.
    if (v.lancamento || !v.marca || MesmaVenda(*v.marca, *linhas)) return DestinoPendente::Gravada;
    return DestinoPendente::DeOutra;
}

QVector<VendaPendente> LeVendasPendentes() {
    QVector<VendaPendente> r;
    for (const Lido& l : Entradas()) r << l.venda;
    return r;
}

QString NomeVendaPendente(const VendaPendente& v) {
    if (v.lancamento) return QStringLiteral("%1 da comanda %2").arg(v.item, v.mesas.value(0));
    QString nome = TextoVenda(v.numVenda);
    if (v.senha) nome += QStringLiteral(" (senha %1)").arg(*v.senha);
    if (!v.mesas.isEmpty()) nome += QStringLiteral(" (comanda %1)").arg(v.mesas.first());
    return nome;
}

void RiscaSaida(int numVenda, int indice) {
    RiscaChave(numVenda, indice);
}

std::optional<bool> LancamentoGravado(plat::db::Conexao& c, int id) {
    return c.apura(SqlItemLancado, {id});
}

namespace {

void RiscaChave(qint64 chave, int indice) {
    const std::lock_guard<std::mutex> l(travaAtivas);
    const auto i = ativas.find(chave);
    if (i == ativas.end() || i->feitas.contains(indice)) return;
    i->feitas.insert(indice);
    const QString arquivo = i->arquivo;
    if (i->feitas.size() >= i->saidas) {
        ativas.erase(i);
        return Apaga(arquivo);
    }
    const QByteArray linha = QByteArray::number(indice) + '\n';
    const int fd = ::open(QFile::encodeName(arquivo).constData(),
                          O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) plat::text::falhaGravacao(arquivo, errno);
    const bool escreveu = ::write(fd, linha.constData(), size_t(linha.size())) == linha.size();
    const int erro = errno;
    ::close(fd);
    if (!escreveu) plat::text::falhaGravacao(arquivo, erro);
}

}  // namespace

QString MsgPendentesDeLado(const QString& arquivo, const QString& guardado, bool pasta) {
    return QStringLiteral(
               "|   %1 %2, onde fica o que vendas ainda devem imprimir: %3 como %4. Confira à mão "
               "as vendas que %5 guardava; o caixa continua vendendo   |")
        .arg(pasta ? QStringLiteral("Havia uma pasta no lugar de")
                   : QStringLiteral("Não foi possível ler"),
             arquivo,
             pasta ? QStringLiteral("ela foi guardada") : QStringLiteral("ele foi guardado"),
             guardado, pasta ? QStringLiteral("ela") : QStringLiteral("ele"));
}

RegistroVenda::~RegistroVenda() {
    deixa();
}

void RegistroVenda::antesDoCommit(const VendaPendente& v, const MarcaVenda& marca) {
    VendaPendente nova = v;
    nova.marca = marca;
    for (int i = 0; i < nova.saidas.size(); ++i) nova.saidas[i].indice = i;
    QString arquivo;
    try {
        if (venda_) Remove(ChavePendente(*venda_));
        arquivo = Salva(nova);
    } catch (const std::exception& e) {
        throw VendaRecusada(MsgSaidasNaoGuardadas + QStringLiteral("\n\n") +
                            QString::fromUtf8(e.what()));
    }
    const qint64 chave = ChavePendente(nova);
    Registra(chave, arquivo, int(nova.saidas.size()), {});
    VendasPendentes& s = VendasPendentes::instancia();
    if (venda_) s.emMaos_.remove(ChavePendente(*venda_));
    venda_ = nova;
    s.emMaos_.insert(chave);
    s.deste_.insert(chave);
    s.banco_ = marca.banco;
}

std::optional<int> RegistroVenda::numVenda() const {
    if (!venda_) return std::nullopt;
    return venda_->numVenda;
}

void RegistroVenda::descarta() {
    if (!venda_) return;
    const qint64 n = ChavePendente(*venda_);
    plat::ui::IgnoraFalha("an entry left behind is settled later, and told as not written",
                          [n] { Remove(n); });
    VendasPendentes& s = VendasPendentes::instancia();
    s.emMaos_.remove(n);
    s.deste_.remove(n);
    venda_.reset();
}

void RegistroVenda::imprime(std::vector<std::exception_ptr>& falhas) {
    if (!venda_) return;
    const VendaPendente v = *venda_;
    VendasPendentes& s = VendasPendentes::instancia();
    s.deste_.remove(ChavePendente(v));
    ImprimeSaidas(v, falhas);
    s.emMaos_.remove(ChavePendente(v));
    venda_.reset();
    // What its save put aside is told after its outputs, not left for the next start.
    const std::lock_guard<std::mutex> l(travaAvisos);
    for (const QString& aviso : std::exchange(avisosGuardados, {}))
        falhas.push_back(std::make_exception_ptr(std::runtime_error(aviso.toStdString())));
}

void RegistroVenda::deixa() {
    if (!venda_) return;
    VendasPendentes& s = VendasPendentes::instancia();
    Solta(ChavePendente(*venda_));
    s.emMaos_.remove(ChavePendente(*venda_));
    venda_.reset();
    s.vigia();
}

// What the read of the entries found: per entry, the FATURA rows of its number, or nothing read
// (of another database, or the server lost before it).
struct VendasPendentes::Lidas {
    QVector<Lido> entradas;
    QString banco;
    QVector<std::optional<QVector<FaturaLida>>> faturas;
    bool interrompida = false;
};

VendasPendentes::VendasPendentes(QObject* pai) : QObject(pai) {
    espera_ = new QTimer(this);
    espera_->setInterval(500);
    connect(espera_, &QTimer::timeout, this, &VendasPendentes::confere);
}

VendasPendentes::~VendasPendentes() = default;

VendasPendentes& VendasPendentes::instancia() {
    if (!unica) unica = new VendasPendentes(QCoreApplication::instance());
    return *unica;
}

void VendasPendentes::encerra() {
    delete unica;
    unica = nullptr;
}

void VendasPendentes::vigia() {
    if (!espera_->isActive()) espera_->start();
}

void VendasPendentes::confere() {
    if (resolvendo_ || plat::ui::ProgramaEncerrando() || !LogonAtivo()) return;
    if (lendo_) return largaSeParada();
    // Not over a message: what it asks or tells comes first.
    if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
    // Once the window's connection is made again, its old attachment is gone from the server:
    // no commit of it is still to come.
    if (!Logon().disponivel()) return;
    plat::ui::Guarda([this] { leEmFundo({}); });
}

void VendasPendentes::largaSeParada() {
    const plat::db::Opcoes& op = Logon().opcoes();
    if (!lendo_ || inicioLeitura_.elapsed() < op.limiteRespostaSegundos * 1000 + op.esperaRedeMs)
        return;
    // A reader held past its bound (an attach the server never completes) is left to end by
    // itself, its answer dropped; the watch makes another.
    leitura_.reset();
    lendo_ = false;
    vigia();
}

bool VendasPendentes::desteBanco(const VendaPendente& v) const {
    return !v.marca || banco_.isEmpty() || v.marca->banco == banco_;
}

bool VendasPendentes::leEmFundo(const std::function<void(const QHash<int, bool>&)>& depois) {
    if (resolvendo_ || lendo_) return false;
    QStringList avisos;
    try {
        Arruma(avisos);
    } catch (...) {
        // Told once; the next doubt or start tries again.
        espera_->stop();
        throw;
    }
    auto lidas = std::make_shared<Lidas>();
    for (const Lido& l : Entradas())
        if (livre(l.venda)) lidas->entradas << l;
    if (lidas->entradas.isEmpty()) {
        const QHash<int, bool> feitas = aplica(*lidas, avisos);
        if (depois) depois(feitas);
        return true;
    }
    if (!leitura_ || leituraBanco_ != Logon().opcoes().banco) {
        leitura_ = std::make_unique<plat::db::LeituraEmFundo>(Logon().opcoes());
        leituraBanco_ = Logon().opcoes().banco;
    }
    lendo_ = true;
    inicioLeitura_.start();
    const bool lendo = leitura_->le(
        [lidas](plat::db::Conexao& c) {
            lidas->banco = NomeDoBanco(c);
            for (const Lido& l : lidas->entradas) {
                const VendaPendente& v = l.venda;
                if (v.marca && v.marca->banco != lidas->banco) {
                    lidas->faturas << std::nullopt;
                    continue;
                }
                try {
                    lidas->faturas << LinhasDaEntrada(c, v);
                } catch (const std::exception&) {
                    // The server away: the rest waits with it.
                    lidas->interrompida = true;
                    break;
                }
            }
            return plat::db::Resultado{};
        },
        [this, lidas, avisos, depois](const plat::db::LeituraEmFundo::Resposta& r) {
            lendo_ = false;
            if (r.falha) lidas->interrompida = true;
            plat::ui::Guarda([&] {
                const QHash<int, bool> feitas = aplica(*lidas, avisos);
                if (depois) depois(feitas);
            });
        });
    if (!lendo) lendo_ = false;
    return lendo;
}

QHash<int, bool> VendasPendentes::aplica(const Lidas& lidas, QStringList avisos) {
    const bool antes = resolvendo_;
    resolvendo_ = true;
    if (!lidas.banco.isEmpty()) banco_ = lidas.banco;
    QVector<std::pair<Lido, DestinoPendente>> apuradas;
    for (int i = 0; i < lidas.faturas.size(); ++i) {
        const Lido& l = lidas.entradas[i];
        // Settled meanwhile: by an action, or by an answer that came under a box of this one.
        if (!livre(l.venda) || tomadas_.contains(l.arquivo) || !pendentes::Existe(l.arquivo))
            continue;
        apuradas.append({l, DestinoDaEntrada(l.venda, lidas.faturas[i])});
        tomadas_.insert(l.arquivo);
    }
    const auto fim = qScopeGuard([this, antes, &apuradas] {
        resolvendo_ = antes;
        for (const auto& a : apuradas) tomadas_.remove(a.first.arquivo);
    });
    QHash<int, bool> feitas;
    QStringList ditas;
    std::vector<std::exception_ptr> falhas;
    // Put aside, with where it went, for a person to look at what it held.
    const auto poeDeLado = [&](const Lido& l, const QString& como,
                               const std::function<QString(const QString&)>& palavras) {
        try {
            ditas << palavras(pendentes::PoeDeLado(l.arquivo, como));
        } catch (...) {
            falhas.push_back(std::current_exception());
        }
    };
    // What stands prints first: the kitchen waits on its tickets, not on the cashier's words.
    for (const DestinoPendente destino : {DestinoPendente::Gravada, DestinoPendente::DeOutra,
                                          DestinoPendente::OutroBanco, DestinoPendente::NaoGravada})
        for (const auto& [l, d] : apuradas) {
            if (d != destino) continue;
            const VendaPendente& v = l.venda;
            const qint64 chave = ChavePendente(v);
            const QString nome = NomeVendaPendente(v);
            const bool deste = deste_.contains(chave);
            deste_.remove(chave);
            if (!v.lancamento && d != DestinoPendente::OutroBanco) {
                feitas.insert(v.numVenda, d == DestinoPendente::Gravada);
                emit resolvida(v.numVenda, d == DestinoPendente::Gravada);
            }
            switch (d) {
                case DestinoPendente::Gravada:
                    Registra(chave, l.arquivo, l.saidas, l.feitas);
                    ImprimeSaidas(v, falhas);
                    ditas << (v.lancamento ? MsgLancamentoGravadoAntes(nome)
                              : deste      ? MsgVendaGravadaNaQueda(nome)
                                           : MsgVendaGravadaAntes(nome));
                    break;
                case DestinoPendente::DeOutra:
                    poeDeLado(l, QStringLiteral("conferir"), [&](const QString& guardado) {
                        return MsgVendaNaoConferida(nome, guardado);
                    });
                    break;
                case DestinoPendente::OutroBanco:
                    poeDeLado(l, QStringLiteral("outro-banco"), [&](const QString& guardado) {
                        return MsgPendenteDeOutroBanco(
                            (v.lancamento ? QStringLiteral("do item ")
                                          : QStringLiteral("da venda ")) +
                                nome,
                            guardado);
                    });
                    break;
                case DestinoPendente::NaoGravada:
                    ditas << (v.lancamento ? MsgLancamentoNaoGravadoAntes(nome)
                              : deste      ? MsgVendaPerdida(nome, v.total)
                                           : MsgVendaNaoGravadaAntes(nome, v.total));
                    break;
            }
        }
    ContaFalhas(falhas);
    if (lidas.interrompida) {
        vigia();
    } else {
        espera_->stop();
        // Its attachment is given back once nothing waits; not from inside its own answer.
        QTimer::singleShot(0, this, [this] {
            if (!resolvendo_ && !lendo_ && !espera_->isActive()) leitura_.reset();
        });
    }
    // One box for all: a start that finds many tells them once. What was not written goes only
    // once told, so that an end under the box tells it again at the next start.
    const QStringList tudo = avisos + ditas;
    if (!tudo.isEmpty()) plat::ui::ShowMessage(tudo.join(u'\n'));
    std::vector<std::exception_ptr> naoApagadas;
    for (const auto& [l, d] : apuradas) {
        if (d != DestinoPendente::NaoGravada) continue;
        try {
            Apaga(l.arquivo);
        } catch (...) {
            naoApagadas.push_back(std::current_exception());
        }
    }
    ContaFalhas(naoApagadas);
    return feitas;
}

QHash<int, bool> VendasPendentes::resolve() {
    struct Espera {
        bool respondida = false;
        QHash<int, bool> feitas;
    };
    auto espera = std::make_shared<Espera>();
    if (!leEmFundo([espera](const QHash<int, bool>& f) {
            espera->feitas = f;
            espera->respondida = true;
        }))
        return {};
    // The window's events go on meanwhile. Past the bound of the reader's attach and call the
    // start goes on without it: its answer is settled whenever it comes.
    const plat::db::Opcoes& op = Logon().opcoes();
    QDeadlineTimer limite(std::chrono::seconds(op.limiteRespostaSegundos) +
                          std::chrono::milliseconds(op.esperaRedeMs));
    QTimer acorda;
    acorda.start(100);
    while (!espera->respondida && !plat::ui::ProgramaEncerrando() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!espera->respondida) largaSeParada();
    return espera->feitas;
}

std::optional<bool> VendasPendentes::confereAgora(int numVenda) {
    const auto antes = deixada(numVenda);
    QHash<int, bool> feitas;
    if (!resolvendo_) {
        QStringList avisos;
        Arruma(avisos);
        Lidas lidas;
        for (const Lido& l : Entradas())
            if (livre(l.venda)) lidas.entradas << l;
        try {
            lidas.banco = NomeDoBanco(Logon());
            for (const Lido& l : lidas.entradas) {
                const VendaPendente& v = l.venda;
                if (v.marca && v.marca->banco != lidas.banco) {
                    lidas.faturas << std::nullopt;
                    continue;
                }
                // By the window's connection, whose earlier attachment is ended first.
                const std::optional<bool> gravada = v.lancamento
                                                        ? LancamentoGravado(Logon(), v.lancamento)
                                                        : VendaGravada(Logon(), v.numVenda);
                if (!gravada) {
                    lidas.interrompida = true;
                    break;
                }
                lidas.faturas << (*gravada ? LinhasDaEntrada(Logon(), v) : QVector<FaturaLida>());
            }
        } catch (const std::exception&) {
            // A refused attachment settles nothing: the sale waits, as while the server is away.
            lidas.interrompida = true;
        }
        feitas = aplica(lidas, avisos);
    }
    if (feitas.contains(numVenda)) return feitas.value(numVenda);
    if (antes && deixada(numVenda))
        plat::ui::ShowMessage(MsgVendaIncerta(NomeVendaPendente(*antes)));
    return std::nullopt;
}

bool VendasPendentes::livre(const VendaPendente& v) const {
    return !emMaos_.contains(ChavePendente(v)) && !Ativada(ChavePendente(v));
}

std::optional<VendaPendente> VendasPendentes::deixada(int numVenda) const {
    for (const Lido& l : Entradas())
        if (!l.venda.lancamento && l.venda.numVenda == numVenda && livre(l.venda) &&
            desteBanco(l.venda))
            return l.venda;
    return std::nullopt;
}

std::optional<VendaPendente> VendasPendentes::daComanda(const QString& mesa) const {
    for (const Lido& l : Entradas())
        if (!l.venda.lancamento && livre(l.venda) && desteBanco(l.venda) &&
            l.venda.mesas.contains(mesa.trimmed()))
            return l.venda;
    return std::nullopt;
}

void VendasPendentes::lancamentoApurado(int id, bool gravado) {
    VendaPendente chave;
    chave.lancamento = id;
    if (!livre(chave)) return;
    for (const Lido& l : Entradas()) {
        if (ChavePendente(l.venda) != ChavePendente(chave) || tomadas_.contains(l.arquivo))
            continue;
        deste_.remove(ChavePendente(chave));
        std::vector<std::exception_ptr> falhas;
        if (gravado) {
            Registra(ChavePendente(chave), l.arquivo, l.saidas, l.feitas);
            ImprimeSaidas(l.venda, falhas);
        } else {
            try {
                Apaga(l.arquivo);
            } catch (...) {
                falhas.push_back(std::current_exception());
            }
        }
        return ContaFalhas(falhas);
    }
}
