/*
 * Keeps rows in memory behind a cursor and hands each change to virtual write methods before
 * touching its own copy. linhas_ holds the stored rows and visao_ lists the indexes of those that
 * pass the filter, in display order, so atual_ is a position in visao_, not a row number. A source
 * that narrows in the database opens with pendente_ set, and garante() reads the rows when they
 * are first needed. Changes of rows, order or filter mostly end in reconstroi(), which rebuilds
 * the view, places the cursor and raises versao_ so that the lookup indexes are built again. Edits
 * live in buffer_ until grava() or cancela().
 */
#include "platform/data/Conjunto.h"

#include <QRegularExpression>
#include <QSignalBlocker>

#include <algorithm>

namespace plat::data {

namespace {

const QVector<QVariant>& semValores() {
    static const QVector<QVariant> v;
    return v;
}

// Null equals only null here, so changing a null to 0 or to blank text counts as a change.
bool iguais(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a == b;
}

// The form of a value that the lookup indexes use: numbers by value, text without trailing blanks.
QString formaChave(const QVariant& v) {
    // Null gets a marker of its own because text made only of blanks trims down to an empty key.
    // The two must not meet in an index.
    if (v.isNull()) return QStringLiteral("\x01");
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::Float:
        case QMetaType::Bool:
            // + 0.0 makes -0 the same key as 0, as Compara has them.
            return QString::number(v.toDouble() + 0.0, 'g', 17);
        default: {
            QString s = ComoTexto(v);
            qsizetype n = s.size();
            while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
            // Only trailing blanks go: "AB  " and "AB" share a key, while "  AB" keeps its own.
            s.truncate(n);
            return s;
        }
    }
}

[[noreturn]] void erro(const char* texto) {
    throw ErroDados(texto);
}

}  // namespace

// --- Registro

QVariant Registro::valor(const QString& campo) const {
    return valor(c_->campo(campo));
}

// Stored fields come first in the numbering and calculated or lookup fields follow. A row shorter
// than the field list, such as the empty one used when there is no current row, reads as null
// instead of going out of range.
QVariant Registro::valor(int indice) const {
    const int armazenados = int(c_->campos_.size());
    if (indice < armazenados) return indice < v_->size() ? (*v_)[indice] : QVariant();
    return c_->valorExtra(indice - armazenados, *v_);
}

// --- Conjunto

Conjunto::Conjunto(QObject* pai) : QObject(pai) {}

Conjunto::~Conjunto() = default;

void Conjunto::exigeAtivo() const {
    if (!ativo()) erro("Operação não permitida com o conjunto de dados fechado");
}

// With 5 stored fields, index 4 is the last stored one and index 6 is extras_[1]. The numbers of
// the extra fields therefore shift when the count of stored fields changes, so they should not be
// kept across an open.
const DefCampo& Conjunto::defCampo(int indice) const {
    if (indice < 0 || indice >= contaCampos()) erro("Campo inexistente");
    if (indice < campos_.size()) return campos_[indice];
    return extras_[std::size_t(indice - campos_.size())].def;
}

// Stored fields are searched first, so a calculated or lookup field with the same name is hidden
// by the stored one.
int Conjunto::indiceCampo(const QString& nome) const {
    const QString n = nome.trimmed();
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i].nome.compare(n, Qt::CaseInsensitive) == 0) return i;
    for (std::size_t i = 0; i < extras_.size(); ++i)
        if (extras_[i].def.nome.compare(n, Qt::CaseInsensitive) == 0)
            return int(campos_.size() + qsizetype(i));
    return -1;
}

int Conjunto::campo(const QString& nome) const {
    const int i = indiceCampo(nome);
    if (i < 0) throw ErroDados(QStringLiteral("Campo '%1' não encontrado").arg(nome).toStdString());
    return i;
}

QStringList Conjunto::nomesCampos() const {
    QStringList r;
    for (int i = 0; i < contaCampos(); ++i) r << defCampo(i).nome;
    return r;
}

void Conjunto::adicionaCalculado(const DefCampo& def,
                                 std::function<QVariant(const Registro&)> calculo) {
    Extra e;
    e.def = def;
    e.calculo = std::move(calculo);
    extras_.push_back(std::move(e));
}

// The origin is held through a QPointer and is not owned. Once it is destroyed the lookup reads as
// empty.
void Conjunto::adicionaPesquisa(const DefCampo& def, const QString& chave, Conjunto& origem,
                                const QString& chaveOrigem, const QString& resultado) {
    Extra e;
    e.def = def;
    e.origem = &origem;
    e.chave = chave;
    e.chaveOrigem = chaveOrigem;
    e.resultado = resultado;
    extras_.push_back(std::move(e));
}

// Worked out again at each read, with nothing kept here. The calculation receives a Registro over
// the same row, so it may read other calculated fields, but two fields that read each other would
// recurse without end.
QVariant Conjunto::valorExtra(int i, const QVector<QVariant>& v) const {
    const Extra& e = extras_.at(std::size_t(i));
    const Registro r(*this, v);
    if (e.calculo) return Converte(e.calculo(r), e.def);
    if (!e.origem || !e.origem->ativo()) return {};
    return Converte(e.origem->procura(e.chaveOrigem, r.valor(e.chave), e.resultado), e.def);
}

// --- lifecycle

void Conjunto::abre() {
    if (ativo()) return;
    QVector<DefCampo> campos;
    std::vector<QVector<QVariant>> linhas;
    const bool estreita = estreitaNoBanco();
    // A narrowing source is asked for its fields alone; the rows wait until garante() or a locate
    // reads them.
    carrega(campos, linhas, nullptr, !estreita);
    // The fields must be in place before resolveOrdem(), which looks names up in them. An unknown
    // name in the order throws, and the fields are cleared so that the set stays closed as it was.
    campos_ = std::move(campos);
    try {
        ordem_ = resolveOrdem();
    } catch (...) {
        campos_.clear();
        throw;
    }
    linhas_ = std::move(linhas);
    pendente_ = estreita;
    estado_ = Estado::Navegando;
    reconstroi(-1, 0);
    // reconstroi() leaves bof_ false when there are rows, but a set just opened stands at its
    // beginning.
    bof_ = true;
    emit estadoMudou();
    avisaTudo();
}

void Conjunto::fecha() {
    if (!ativo()) return;
    // Runs while the set is still open because it may post. If the post throws, nothing below has
    // happened and the set stays open with its edit.
    confirmaPendente();
    linhas_.clear();
    visao_.clear();
    atual_ = -1;
    eof_ = bof_ = true;
    pendente_ = false;
    procurados_.clear();
    ++versao_;
    estado_ = Estado::Fechado;
    emit estadoMudou();
    avisaTudo();
}

void Conjunto::descarta() noexcept {
    try {
        // Cancelling first leaves fecha() no edit to post.
        cancela();
        fecha();
    } catch (...) {
        // A control answering the close failed: the set is closed all the same.
        buffer_.clear();
        linhas_.clear();
        visao_.clear();
        atual_ = -1;
        estado_ = Estado::Fechado;
    }
}

void Conjunto::avisaTudo() {
    emit dadosMudaram();
    emit rolou();
}

// Const readers call this before they touch visao_ or atual_, hence the const_cast. pendente_ is
// cleared only after a read succeeds, so a read that throws is tried again at the next call.
void Conjunto::garante() const {
    if (!pendente_) return;
    auto* eu = const_cast<Conjunto*>(this);
    if (porChave())
        eu->leChave(Passo::Primeira, {}, false);
    else
        eu->carregaAgora(nullptr);
}

// Carries only the conditions that can be sent to the source. A predicate in the filter is code
// and stays behind for passa() to apply to the rows read.
Filtro Conjunto::condicoesLigadas() const {
    Filtro condicoes;
    if (filtrado_)
        for (const Condicao& c : filtro_.condicoes()) condicoes.e(c.campo, c.op, c.valor);
    return condicoes;
}

// An order by two fields, or by a calculated one, turns keyed reads off, and the set then reads
// its rows through carrega().
bool Conjunto::porChave() const {
    return ativo() && lePorChave() && ordem_.size() == 1 && ordem_[0] < campos_.size();
}

bool Conjunto::leChave(Passo passo, const QVariant& pivo, bool ficaSeVazio) {
    std::vector<QVector<QVariant>> linhas;
    carregaChave(passo, campos_[ordem_[0]].nome, pivo, condicoesLigadas(), linhas);
    // The rows held are left untouched when the step finds no key, which is how proximo() stays on
    // the last row. With pendente_ set there are no valid rows to keep, so an empty result is
    // accepted as the answer.
    if (linhas.empty() && ficaSeVazio && !pendente_) return false;
    linhas_ = std::move(linhas);
    pendente_ = false;
    reconstroi(-1, 0);
    return !visao_.empty();
}

// Reads ordem_[0] as a stored field, so it may be called only where porChave() holds. The key is
// returned by value and survives the replacement of linhas_ in leChave().
QVariant Conjunto::chaveAtual() const {
    if (atual_ < 0) return {};
    return linhas_[std::size_t(visao_[std::size_t(atual_)])].value(ordem_[0]);
}

// The extra conditions are added to those of the active filter, so a locate cannot bring in rows
// that the filter excludes.
void Conjunto::carregaAgora(const Filtro* extra) {
    Filtro condicoes = condicoesLigadas();
    if (extra)
        for (const Condicao& c : extra->condicoes()) condicoes.e(c.campo, c.op, c.valor);
    QVector<DefCampo> campos;
    std::vector<QVector<QVariant>> linhas;
    carrega(campos, linhas, &condicoes, true);
    campos_ = std::move(campos);
    linhas_ = std::move(linhas);
    pendente_ = false;
    reconstroi(-1, 0);
}

// Empty pieces are skipped, so "A;;B" gives two fields and an empty text gives no order. An
// unknown name throws through campo().
QVector<int> Conjunto::resolveOrdem() const {
    QVector<int> r;
    static const QRegularExpression separador(QStringLiteral("[;,]"));
    for (QString nome : ordemTexto_.split(separador)) {
        nome = nome.trimmed();
        if (!nome.isEmpty()) r << campo(nome);
    }
    return r;
}

bool Conjunto::passa(int linha) const {
    if (!filtrado_ || filtro_.vazio()) return true;
    const Registro r(*this, linhas_[std::size_t(linha)]);
    // A narrowing source has already applied the conditions in its query, so only the predicate is
    // left to test.
    return condicoesEmMemoria() ? filtro_.aceita(r) : filtro_.aceitaPredicado(r);
}

// Takes a row index to stand on and a view position to fall back to when that row is absent or
// filtered out. The fallback is clamped: position 4 in a view of 3 rows becomes 2, and an empty
// view gives -1.
void Conjunto::reconstroi(int linhaPreferida, int posicaoReserva) {
    visao_.clear();
    visao_.reserve(linhas_.size());
    for (int i = 0; i < int(linhas_.size()); ++i)
        if (passa(i)) visao_.push_back(i);
    if (!ordem_.isEmpty()) {
        const int armazenados = int(campos_.size());
        // visao_ starts in stored order, so the stable sort leaves rows with equal keys in that
        // order. Stored fields are compared directly, and only calculated or lookup fields go
        // through Registro.
        std::stable_sort(visao_.begin(), visao_.end(), [&](int a, int b) {
            const Registro ra(*this, linhas_[std::size_t(a)]), rb(*this, linhas_[std::size_t(b)]);
            for (int k : ordem_) {
                const int c = k < armazenados ? Compara(linhas_[std::size_t(a)].value(k),
                                                        linhas_[std::size_t(b)].value(k))
                                              : Compara(ra.valor(k), rb.valor(k));
                if (c != 0) return c < 0;
            }
            return false;
        });
    }
    // Indexes hold view positions, so they go stale even when only the order has changed.
    ++versao_;
    atual_ = -1;
    if (linhaPreferida >= 0) {
        const auto it = std::find(visao_.begin(), visao_.end(), linhaPreferida);
        if (it != visao_.end()) atual_ = int(it - visao_.begin());
    }
    if (atual_ < 0 && !visao_.empty())
        atual_ = std::clamp(posicaoReserva, 0, int(visao_.size()) - 1);
    eof_ = bof_ = visao_.empty();
}

// --- current row

const QVector<QVariant>& Conjunto::valoresAtuais() const {
    // The buffer is returned before garante(), so working on a new row does not force a pending
    // source to read.
    if (editando()) return buffer_;
    garante();
    if (atual_ < 0) return semValores();
    return linhas_[std::size_t(visao_[std::size_t(atual_)])];
}

QVariant Conjunto::valor(const QString& campo) const {
    exigeAtivo();
    return Registro(*this, valoresAtuais()).valor(this->campo(campo));
}

Registro Conjunto::atual() const {
    exigeAtivo();
    return Registro(*this, valoresAtuais());
}

void Conjunto::define(const QString& nome, const QVariant& v) {
    exigeAtivo();
    if (!editando()) erro("O conjunto de dados não está em edição ou inclusão");
    const int i = campo(nome);
    if (i >= campos_.size()) erro("Campo calculado não pode ser alterado");
    buffer_[i] = Converte(v, campos_[i]);
    // Compared with the original and not merely marked: setting a field from 5 to 7 and back to 5
    // clears its mark, and grava() then has no change to write. modificado_ stays true all the
    // same.
    mudou_[i] = !iguais(buffer_[i], original_[i]);
    modificado_ = true;
    emit campoMudou(i);
}

// --- navigation

void Conjunto::primeiro() {
    exigeAtivo();
    confirmaPendente();
    // A keyed source holds one key's rows at a time, so the first row overall may not be in memory
    // and has to be read.
    if (porChave()) {
        leChave(Passo::Primeira, {}, false);
        emit dadosMudaram();
    }
    garante();
    atual_ = visao_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visao_.empty();
    emit rolou();
}

void Conjunto::ultimo() {
    exigeAtivo();
    confirmaPendente();
    if (porChave()) {
        leChave(Passo::Ultima, {}, false);
        emit dadosMudaram();
    }
    garante();
    // On an empty view this gives -1, the value for no current row.
    atual_ = int(visao_.size()) - 1;
    eof_ = true;
    bof_ = visao_.empty();
    emit rolou();
}

// Passing the last row sets eof_ but leaves atual_ on that row, so its values can still be read.
// With a single row, the first call already makes fim() true.
void Conjunto::proximo() {
    exigeAtivo();
    confirmaPendente();
    garante();
    if (atual_ + 1 < int(visao_.size())) {
        ++atual_;
        bof_ = eof_ = false;
        emit rolou();
    } else if (porChave() && atual_ >= 0 && leChave(Passo::Seguinte, chaveAtual(), true)) {
        atual_ = 0;
        bof_ = eof_ = false;
        avisaTudo();
    } else {
        eof_ = true;
    }
}

void Conjunto::anterior() {
    exigeAtivo();
    confirmaPendente();
    garante();
    if (atual_ > 0) {
        --atual_;
        bof_ = eof_ = false;
        emit rolou();
    } else if (porChave() && atual_ == 0 && leChave(Passo::Anterior, chaveAtual(), true)) {
        // Stepping back enters the previous key's rows from their end, while proximo() enters the
        // next key's rows at position 0.
        atual_ = int(visao_.size()) - 1;
        bof_ = eof_ = false;
        avisaTudo();
    } else {
        bof_ = true;
    }
}

bool Conjunto::fim() const {
    exigeAtivo();
    garante();
    return eof_;
}

bool Conjunto::inicio() const {
    exigeAtivo();
    garante();
    return bof_;
}

void Conjunto::vaiPara(int numero) {
    exigeAtivo();
    confirmaPendente();
    garante();
    if (visao_.empty()) return;
    // Numbers outside the range go to the nearest end: in a view of 5 rows, 0 goes to the first
    // and 9 to the last.
    const int novo = std::clamp(numero - 1, 0, int(visao_.size()) - 1);
    eof_ = bof_ = false;
    if (novo == atual_) return;
    atual_ = novo;
    emit rolou();
}

int Conjunto::numeroLinha() const {
    if (!ativo()) return 0;
    if (estado_ == Estado::Inserindo) return posInsercao_ + 1;
    garante();
    return atual_ + 1;
}

// Counts the rows in view, which for a keyed source are those of the key held at the moment. A row
// being inserted is not counted; linhasVisiveis() adds it.
int Conjunto::contaLinhas() const {
    if (!ativo()) return 0;
    garante();
    return int(visao_.size());
}

bool Conjunto::localiza(const QStringList& campos, const QVariantList& valores, bool semCaixa,
                        bool parcial) {
    exigeAtivo();
    if (campos.size() != valores.size() || campos.isEmpty())
        erro("Localização com campos e valores que não se correspondem");
    confirmaPendente();
    QVector<int> indices;
    QVariantList alvos;
    for (int k = 0; k < campos.size(); ++k) {
        indices << campo(campos[k]);
        // Converted up front so that the query, the index and the scan all compare values of the
        // field's own type.
        alvos << Converte(valores[k], defCampo(indices.back()));
    }
    if (porChave() && !semCaixa) {
        // A keyed source reads the rows that match, and keeps its own when none does.
        Filtro condicoes = condicoesLigadas();
        for (int k = 0; k < campos.size(); ++k)
            if (indices[k] < campos_.size())
                condicoes.e(
                    campos_[indices[k]].nome,
                    parcial && campos_[indices[k]].tipo == Tipo::Texto ? Op::ComecaCom : Op::Igual,
                    alvos[k]);
        QVector<DefCampo> lidos;
        std::vector<QVector<QVariant>> linhas;
        // Read into local variables first, so a locate that finds nothing returns with the current
        // rows and cursor as they were.
        carrega(lidos, linhas, &condicoes, true);
        if (linhas.empty()) return false;
        campos_ = std::move(lidos);
        linhas_ = std::move(linhas);
        pendente_ = false;
        reconstroi(-1, 0);
        emit dadosMudaram();
    } else if (pendente_) {
        // Only the rows that can match are read from a narrowed source.
        Filtro extra;
        // Calculated and lookup fields cannot be sent as conditions. They are left out here and
        // tested by the scan below.
        if (!semCaixa)
            for (int k = 0; k < campos.size(); ++k)
                if (indices[k] < campos_.size())
                    extra.e(campos_[indices[k]].nome,
                            parcial && campos_[indices[k]].tipo == Tipo::Texto ? Op::ComecaCom
                                                                               : Op::Igual,
                            alvos[k]);
        carregaAgora(&extra);
        emit dadosMudaram();
    }
    // One stored field of text or numbers, compared as stored: its index answers without a
    // scan, so a register of any size is looked up at the same cost.
    if (indices.size() == 1 && indices[0] < campos_.size() && !semCaixa && !parcial &&
        !alvos[0].isNull() &&
        (campos_[indices[0]].tipo == Tipo::Texto || campos_[indices[0]].tipo == Tipo::Inteiro ||
         campos_[indices[0]].tipo == Tipo::Real)) {
        // The local name hides the method porChave() inside this block. The index gives a view
        // position, which goes straight into atual_.
        const QHash<QString, int>& porChave = indice(indices[0]);
        const auto achou = porChave.constFind(formaChave(alvos[0]));
        if (achou == porChave.constEnd()) return false;
        atual_ = *achou;
        eof_ = bof_ = false;
        emit rolou();
        return true;
    }
    for (int pos = 0; pos < int(visao_.size()); ++pos) {
        const Registro r(*this, linhas_[std::size_t(visao_[std::size_t(pos)])]);
        bool ok = true;
        for (int k = 0; ok && k < indices.size(); ++k) {
            const QVariant v = r.valor(indices[k]);
            if (defCampo(indices[k]).tipo == Tipo::Texto && (semCaixa || parcial) &&
                !alvos[k].isNull()) {
                const auto cs = semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
                const QString t = ComoTexto(v), a = ComoTexto(alvos[k]);
                // A partial match tests the beginning of the text: without regard to case, "an"
                // finds "Ana" but not "Joana".
                ok = parcial ? t.startsWith(a, cs) : Compara(t.toUpper(), a.toUpper()) == 0;
            } else {
                ok = Compara(v, alvos[k]) == 0;
            }
        }
        if (ok) {
            atual_ = pos;
            eof_ = bof_ = false;
            emit rolou();
            return true;
        }
    }
    return false;
}

// One index per field, built when first asked for. A difference between versao_ and versaoIndices_
// drops them all, so code that alters linhas_ or visao_ must raise versao_. The returned reference
// is good only until the next change.
const QHash<QString, int>& Conjunto::indice(int campo) const {
    if (versaoIndices_ != versao_) {
        indices_.clear();
        versaoIndices_ = versao_;
    }
    auto it = indices_.find(campo);
    if (it == indices_.end()) {
        QHash<QString, int> porChave;
        porChave.reserve(qsizetype(visao_.size()));
        // From the last row up, so that each key keeps its first row.
        for (int pos = int(visao_.size()) - 1; pos >= 0; --pos) {
            const Registro r(*this, linhas_[std::size_t(visao_[std::size_t(pos)])]);
            // For the keys A, B, A the walk writes A at 2, B at 1 and then A again at 0, so A
            // leads to its first row.
            porChave[formaChave(r.valor(campo))] = pos;
        }
        it = indices_.insert(campo, std::move(porChave));
    }
    return *it;
}

QVariant Conjunto::procura(const QString& chave, const QVariant& valor,
                           const QString& resultado) const {
    if (!ativo()) return {};
    const int k = campo(chave);
    if (porChave() && k < campos_.size() && campo(resultado) < campos_.size() &&
        !(filtrado_ && filtro_.temPredicado())) {
        // A keyed source looks each value up once, by SQL.
        const QVariant alvo = Converte(valor, defCampo(k));
        // Field number, key form and result name, split by a control character so that
        // neighbouring parts do not run together. The result name is upper-cased because field
        // names ignore case.
        const QString chaveCache = QString::number(k) + QLatin1Char('\x1f') + formaChave(alvo) +
                                   QLatin1Char('\x1f') + resultado.toUpper();
        const auto achou = procurados_.constFind(chaveCache);
        if (achou != procurados_.constEnd()) return *achou;
        // A null key is answered without a query. The answer is remembered even when it is empty,
        // so a missing key is not asked for again until procurados_ is cleared.
        const QVariant v =
            alvo.isNull() ? QVariant()
                          : procuraNoBanco(campos_[k].nome, alvo, resultado, condicoesLigadas());
        procurados_.insert(chaveCache, v);
        return v;
    }
    garante();
    const QHash<QString, int>& porChave = indice(k);
    const auto achou = porChave.constFind(formaChave(Converte(valor, defCampo(k))));
    if (achou == porChave.constEnd()) return {};
    // achou holds a view position, which visao_ turns into the index of the stored row.
    return Registro(*this, linhas_[std::size_t(visao_[std::size_t(*achou)])]).valor(resultado);
}

// --- order and filter

void Conjunto::defineOrdem(const QString& campos) {
    // While closed the stored fields may not be known yet, so the text is only kept and abre()
    // checks it.
    if (!ativo()) {
        ordemTexto_ = campos;
        return;
    }
    confirmaPendente();
    const QString antes = ordemTexto_;
    ordemTexto_ = campos;
    // An unknown field throws before ordem_ is assigned, so putting the old text back keeps both
    // in step.
    try {
        ordem_ = resolveOrdem();
    } catch (...) {
        ordemTexto_ = antes;
        throw;
    }
    // The rows are still to be read, and the read will apply the new order.
    if (pendente_) return;
    reconstroi(atual_ >= 0 ? visao_[std::size_t(atual_)] : -1, atual_);
    avisaTudo();
}

// Remembered lookups were made under the old conditions, so they go first. A narrowing source only
// marks its rows as unread; otherwise the rows in memory are filtered again, keeping the current
// row if it passes and going to the first if not.
void Conjunto::aplicaFiltro() {
    if (!ativo()) return;
    procurados_.clear();
    if (estreitaNoBanco()) {
        pendente_ = true;
    } else {
        reconstroi(atual_ >= 0 ? visao_[std::size_t(atual_)] : -1, 0);
    }
    avisaTudo();
}

void Conjunto::defineFiltro(Filtro f) {
    // The edit is settled under the old filter, before the rows it belongs to can leave the view.
    if (ativo()) confirmaPendente();
    filtro_ = std::move(f);
    if (filtrado_) aplicaFiltro();
}

void Conjunto::filtra(bool ligado) {
    if (ativo()) confirmaPendente();
    if (filtrado_ == ligado) return;
    filtrado_ = ligado;
    aplicaFiltro();
}

// --- editing

void Conjunto::mudaEstado(Estado e) {
    if (estado_ == e) return;
    estado_ = e;
    emit estadoMudou();
}

// Entries whose owner is gone are removed first, which also drops those registered with a null
// owner. The owner is tested again in the loop because one callback may destroy the owner of a
// later one.
void Conjunto::entregaControles() {
    antes_.erase(
        std::remove_if(antes_.begin(), antes_.end(), [](const Antes& a) { return !a.dono; }),
        antes_.end());
    for (std::size_t i = 0; i < antes_.size(); ++i)
        if (antes_[i].dono) antes_[i].f();
}

void Conjunto::confirmaPendente() {
    if (!editando()) return;
    // Controls may call define() here and so set modificado_. Deciding before they hand over would
    // drop what was typed last.
    entregaControles();
    if (modificado_)
        grava();
    else
        cancela();
}

void Conjunto::exigeEscrita() const {
    exigeAtivo();
    if (somenteLeitura()) erro("O conjunto de dados é somente para leitura");
}

void Conjunto::comecaNovo(bool noFim) {
    exigeEscrita();
    confirmaPendente();
    const int n = int(campos_.size());
    buffer_ = QVector<QVariant>(n);
    original_ = buffer_;
    mudou_ = QVector<bool>(n, false);
    linhaEditada_ = -1;
    const int tamanho = pendente_ ? 0 : int(visao_.size());
    // The new row takes the place of the current one: at position 2 of 5 it shows at 2 and the old
    // row moves to 3. With no current row, -1 is clamped to 0.
    posInsercao_ = noFim ? tamanho : std::clamp(atual_, 0, tamanho);
    // Set before the callback because define() refuses to work outside an edit. Signals are
    // blocked meanwhile so that listeners do not see a row that may yet be given up.
    estado_ = Estado::Inserindo;
    if (aoInserir_) {
        const QSignalBlocker calado(this);
        try {
            aoInserir_(*this);
        } catch (...) {
            estado_ = Estado::Navegando;
            buffer_.clear();
            posInsercao_ = -1;
            throw;
        }
    }
    // Cleared after the callback, so values it filled in do not count as a change. Leaving the row
    // untouched then cancels it instead of posting it.
    modificado_ = false;
    emit estadoMudou();
    emit rolou();
}

void Conjunto::insere() {
    comecaNovo(false);
}

void Conjunto::acrescenta() {
    comecaNovo(true);
}

void Conjunto::edita() {
    exigeEscrita();
    if (editando()) return;
    garante();
    if (visao_.empty()) {
        acrescenta();
        return;
    }
    // An index into linhas_, not a view position, so that grava() can write back to the row
    // directly.
    linhaEditada_ = visao_[std::size_t(atual_)];
    buffer_ = original_ = linhas_[std::size_t(linhaEditada_)];
    mudou_ = QVector<bool>(buffer_.size(), false);
    modificado_ = false;
    mudaEstado(Estado::Editando);
}

void Conjunto::antesDeGravar(QObject* dono, std::function<void()> f) {
    antes_.push_back({QPointer<QObject>(dono), std::move(f)});
}

void Conjunto::grava() {
    exigeAtivo();
    if (!editando()) erro("O conjunto de dados não está em edição ou inclusão");
    entregaControles();
    int preferida = -1, reserva = 0;
    // The write methods work on a copy. When one throws, buffer_ and the editing state are intact
    // and the user can correct the row and post again.
    QVector<QVariant> v = buffer_;
    procurados_.clear();
    if (estado_ == Estado::Inserindo) {
        gravaInsercao(v);
        // A keyed source that read nothing yet stands on the row it wrote.
        if (pendente_ && porChave()) {
            linhas_.clear();
            visao_.clear();
            pendente_ = false;
        }
        reserva = posInsercao_;
        if (!pendente_) {
            // Turns the view position into the stored row before which the new one goes. With
            // visao_ {4, 1, 3} and position 1, the row is inserted at index 1 of linhas_; past the
            // end of the view it goes after the last stored row.
            preferida = posInsercao_ < int(visao_.size()) ? visao_[std::size_t(posInsercao_)]
                                                          : int(linhas_.size());
            linhas_.insert(linhas_.begin() + preferida, std::move(v));
        }
    } else {
        // An edit that ends with its original values skips the write but still leaves the editing
        // state and rebuilds the view.
        if (std::any_of(mudou_.begin(), mudou_.end(), [](bool b) { return b; })) {
            gravaAlteracao(original_, v, mudou_);
            linhas_[std::size_t(linhaEditada_)] = std::move(v);
        }
        preferida = linhaEditada_;
        reserva = atual_;
    }
    buffer_.clear();
    original_.clear();
    linhaEditada_ = posInsercao_ = -1;
    modificado_ = false;
    estado_ = Estado::Navegando;
    // The row posted is followed to wherever the order now places it. If the filter hides it, the
    // cursor stays near its old position. A set still pending has no rows to rebuild.
    if (!pendente_) reconstroi(preferida, reserva);
    emit estadoMudou();
    avisaTudo();
}

void Conjunto::cancela() {
    if (!editando()) return;
    const bool inserindo = estado_ == Estado::Inserindo;
    buffer_.clear();
    original_.clear();
    linhaEditada_ = posInsercao_ = -1;
    modificado_ = false;
    estado_ = Estado::Navegando;
    emit estadoMudou();
    // Dropping a new row takes one line away from what a grid shows, while dropping an edit leaves
    // the count alone.
    if (inserindo) emit dadosMudaram();
    emit rolou();
}

// Deleting a row not yet posted is the same as cancelling it. An edit of an existing row is
// dropped, not posted, before the row is deleted.
void Conjunto::exclui() {
    exigeAtivo();
    if (estado_ == Estado::Inserindo) {
        cancela();
        return;
    }
    cancela();
    exigeEscrita();
    garante();
    if (visao_.empty()) erro("Operação não permitida com o conjunto de dados vazio");
    const int linha = visao_[std::size_t(atual_)];
    // The source deletes first; if it throws, the row is still in memory.
    gravaExclusao(linhas_[std::size_t(linha)]);
    procurados_.clear();
    // Taken before the erase, since it is read from the current row and later serves as the pivot
    // for finding a neighbouring key.
    const QVariant chave = porChave() ? chaveAtual() : QVariant();
    linhas_.erase(linhas_.begin() + linha);
    // The same position now shows the row that followed. Deleting position 4 of 5 leaves 4 rows,
    // and the clamp goes to 3.
    reconstroi(-1, atual_);
    // A keyed source goes on to the next key, or the one before when it was the last.
    if (porChave() && visao_.empty() && !chave.isNull() &&
        !leChave(Passo::Seguinte, chave, false) && leChave(Passo::Anterior, chave, false))
        atual_ = int(visao_.size()) - 1;
    avisaTudo();
}

void Conjunto::poeLinha(int linha, QVector<QVariant> valores) {
    exigeAtivo();
    confirmaPendente();
    garante();
    // Missing values become null and surplus ones are cut, so each stored field has a place in the
    // row.
    valores.resize(campos_.size());
    for (int i = 0; i < valores.size(); ++i) valores[i] = Converte(valores[i], campos_[i]);
    procurados_.clear();
    if (!naOrdemDaOrigem()) {
        // With an order or a filter the requested position has no fixed meaning, so the row goes
        // to the end and reconstroi() places it.
        linhas_.push_back(std::move(valores));
        reconstroi(atual_ >= 0 ? visao_[std::size_t(atual_)] : -1, atual_);
        avisaTudo();
        return;
    }
    // With neither order nor filter, view positions and row indexes are the same numbers, so pos
    // serves for both. Listeners are told before the rows change and again after.
    const int pos = std::clamp(linha, 0, int(visao_.size()));
    emit vaiInserirLinha(pos);
    linhas_.insert(linhas_.begin() + pos, std::move(valores));
    visao_.push_back(int(visao_.size()));  // the view stays the rows in their own order
    ++versao_;
    // Keeps the cursor on the same row: at 2 with a row put in at 1, it moves to 3. In an empty
    // view it goes from -1 to 0, the new row.
    if (atual_ >= pos || atual_ < 0) ++atual_;
    eof_ = bof_ = false;
    emit linhaInserida(pos);
    emit rolou();
}

void Conjunto::mudaLinha(int linha, const QString& nome, const QVariant& v) {
    exigeAtivo();
    confirmaPendente();
    garante();
    if (linha < 0 || linha >= int(visao_.size())) erro("Linha inexistente");
    const int i = campo(nome);
    if (i >= campos_.size()) erro("Campo calculado não pode ser alterado");
    procurados_.clear();
    linhas_[std::size_t(visao_[std::size_t(linha)])][i] = Converte(v, campos_[i]);
    // The place in the view is unchanged, but an index over this field may still hold the old
    // value.
    ++versao_;
    if (!naOrdemDaOrigem()) {
        reconstroi(atual_ >= 0 ? visao_[std::size_t(atual_)] : -1, atual_);
        avisaTudo();
        return;
    }
    emit linhaMudou(linha);
}

// Gives a null value when the source names no key fields or one of them is not a stored field.
// recarrega() then goes by position instead.
QVariant Conjunto::chaveDe(const QVector<QVariant>& v) const {
    QVariantList r;
    for (const QString& c : camposChave()) {
        const int i = indiceCampo(c);
        if (i < 0 || i >= campos_.size()) return {};
        r << v.value(i);
    }
    return r.isEmpty() ? QVariant() : QVariant(r);
}

void Conjunto::recarrega() {
    exigeAtivo();
    confirmaPendente();
    procurados_.clear();
    // Nothing has been read, so the next access brings fresh rows anyway.
    if (pendente_) return;
    const int posicao = atual_;
    // Both key and position are taken before the rows are replaced. The first new row with an
    // equal key is chosen, and without one the old position, clamped, is used.
    const QVariant chave = atual_ >= 0 ? chaveDe(valoresAtuais()) : QVariant();
    if (porChave()) {
        // The rows of the key it stands on, or of the next one when those are gone.
        const QVariant pivo = chaveAtual();
        if (pivo.isNull() || !leChave(Passo::Igual, pivo, false))
            if (pivo.isNull() || !leChave(Passo::Seguinte, pivo, false))
                leChave(Passo::Primeira, {}, false);
    } else if (estreitaNoBanco()) {
        carregaAgora(nullptr);
    } else {
        QVector<DefCampo> campos;
        std::vector<QVector<QVariant>> linhas;
        carrega(campos, linhas, nullptr, true);
        campos_ = std::move(campos);
        linhas_ = std::move(linhas);
    }
    int preferida = -1;
    if (!chave.isNull())
        for (int i = 0; i < int(linhas_.size()); ++i)
            if (chaveDe(linhas_[std::size_t(i)]) == chave) {
                preferida = i;
                break;
            }
    reconstroi(preferida, posicao);
    avisaTudo();
}

// Reached only with pendente_ set, which happens only for narrowing sources, so such a source has
// to override this or its sum is 0.
double Conjunto::somaNoBanco(const QString&, const Filtro&) const {
    return 0;
}

double Conjunto::soma(const QString& nome) const {
    exigeAtivo();
    const int k = campo(nome);
    // Lets the database add up a stored field without reading the rows. A predicate or a
    // calculated field cannot be summed there and needs the rows in memory.
    if (pendente_ && !(filtrado_ && filtro_.temPredicado()) && k < campos_.size())
        return somaNoBanco(campos_[k].nome, filtrado_ ? filtro_ : Filtro());
    garante();
    double total = 0;
    for (int linha : visao_)
        total += ComoReal(Registro(*this, linhas_[std::size_t(linha)]).valor(k));
    return total;
}

// --- grid

int Conjunto::linhasVisiveis() const {
    if (!ativo()) return 0;
    garante();
    return int(visao_.size()) + (estado_ == Estado::Inserindo ? 1 : 0);
}

// The result points into buffer_ or linhas_ and must not be kept past a change of the rows or the
// edit.
Registro Conjunto::registroNaLinha(int linha) const {
    garante();
    if (estado_ == Estado::Inserindo) {
        if (linha == posInsercao_) return Registro(*this, buffer_);
        if (linha > posInsercao_) --linha;
    }
    if (linha < 0 || linha >= int(visao_.size())) return Registro(*this, semValores());
    const int i = visao_[std::size_t(linha)];
    if (estado_ == Estado::Editando && i == linhaEditada_) return Registro(*this, buffer_);
    return Registro(*this, linhas_[std::size_t(i)]);
}

// While inserting, this is the line of the new row; atual_ still marks the row the cursor stood on
// before.
int Conjunto::linhaAtual() const {
    if (!ativo()) return -1;
    if (estado_ == Estado::Inserindo) return posInsercao_;
    garante();
    return atual_;
}

}  // namespace plat::data
