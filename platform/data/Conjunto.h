#pragma once

#include "platform/data/Campos.h"
#include "platform/data/Filtro.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

namespace plat::data {

class Conjunto;

enum class Estado { Fechado, Navegando, Editando, Inserindo };

// One row as predicates, calculated fields and grids see it: stored, calculated and lookup
// fields by name, ignoring case.
class Registro : public Leitura<Registro> {
  public:
    Registro(const Conjunto& c, const QVector<QVariant>& valores) : c_(&c), v_(&valores) {}
    QVariant valor(const QString& campo) const;
    QVariant valor(int indice) const;
    const Conjunto& conjunto() const { return *c_; }

  private:
    const Conjunto* c_;
    const QVector<QVariant>* v_;
};

// A cursor over rows: the stand-in for the old dataset components. A current row, fields by
// name, an order, a filter, and Insert/Edit/Post/Cancel/Delete, each post and delete written
// at once by the source (database datasets) before the rows in memory change. Moving,
// locating, refreshing or closing while a row is edited posts it when it changed and drops
// it otherwise; a window that wants the edit dropped calls cancela() first.
class Conjunto : public QObject, public Leitura<Conjunto> {
    Q_OBJECT
  public:
    ~Conjunto() override;

    // --- lifecycle
    void abre();
    void fecha();
    // Closing on the way out of a window: an edit not posted is dropped, and nothing throws
    // (a window's destructor calls it).
    void descarta() noexcept;
    bool ativo() const { return estado_ != Estado::Fechado; }
    Estado estado() const { return estado_; }
    bool editando() const { return estado_ == Estado::Editando || estado_ == Estado::Inserindo; }

    // --- fields (stored ones are known once open; calculated and lookups always)
    int contaCampos() const { return int(campos_.size() + extras_.size()); }
    const DefCampo& defCampo(int indice) const;
    int indiceCampo(const QString& nome) const;  // -1 when there is no such field
    int campo(const QString& nome) const;        // throws for an unknown field
    QStringList nomesCampos() const;
    // A field computed from the row's own fields whenever the row is read.
    void adicionaCalculado(const DefCampo& def, std::function<QVariant(const Registro&)> calculo);
    // `resultado` of the row of `origem` whose `chaveOrigem` equals this row's `chave`; empty
    // when `origem` is closed or has no such row.
    void adicionaPesquisa(const DefCampo& def, const QString& chave, Conjunto& origem,
                          const QString& chaveOrigem, const QString& resultado);

    // --- the current row (the edit buffer while editing)
    QVariant valor(const QString& campo) const;
    Registro atual() const;
    // Sets a stored field of the row being edited (converted to the field's type).
    void define(const QString& campo, const QVariant& v);
    void limpa(const QString& campo) { define(campo, QVariant()); }

    // --- navigation (numbers count from 1 as the old RecNo)
    void primeiro();
    void proximo();
    void anterior();
    void ultimo();
    bool fim() const;
    bool inicio() const;
    void vaiPara(int numero);
    int numeroLinha() const;
    int contaLinhas() const;
    bool vazio() const { return contaLinhas() == 0; }
    // Moves to the first row (in the current order and filter) whose fields equal the values;
    // stays put and answers false when none does. Text is compared as given unless the flags
    // say otherwise.
    bool localiza(const QStringList& campos, const QVariantList& valores, bool semCaixa = false,
                  bool parcial = false);
    bool localiza(const QString& c, const QVariant& v) { return localiza(QStringList{c}, {v}); }
    // Looks a value up without moving: `resultado` of the first row where `chave` = `valor`.
    QVariant procura(const QString& chave, const QVariant& valor, const QString& resultado) const;

    // --- order and filter
    // A field list separated by ";" or ","; empty for the source's own order. The sort is
    // stable: rows with equal keys keep the source's order.
    void defineOrdem(const QString& campos);
    const QString& ordem() const { return ordemTexto_; }
    void defineFiltro(Filtro f);
    void filtra(bool ligado);
    bool filtrado() const { return filtrado_; }
    const Filtro& filtro() const { return filtro_; }

    // --- editing
    void insere();      // a new row at the current position
    void acrescenta();  // a new row at the end
    void edita();       // on an empty set it starts a new row, as the old components did
    void grava();
    void cancela();
    void exclui();
    bool modificado() const { return modificado_; }
    // Reads the rows again and stands on the same row (by its key) when it is still there.
    void recarrega();
    // Run right after a new row is started, before the window fills it; when it throws the
    // row is not started.
    void aoInserir(std::function<void(Conjunto&)> f) { aoInserir_ = std::move(f); }
    // Run before every post, e.g. by bound controls to hand over what the user typed. Dropped
    // when `dono` is destroyed.
    void antesDeGravar(QObject* dono, std::function<void()> f);

    // Sum of a field over the rows that pass the filter.
    double soma(const QString& campo) const;

    // --- what a grid reads: rows in view order, the row being inserted included
    int linhasVisiveis() const;
    Registro registroNaLinha(int linha) const;
    int linhaAtual() const;  // 0-based, -1 when there is none

  signals:
    void rolou();                 // the current row changed
    void dadosMudaram();          // rows were read, added, removed, reordered or filtered
    void campoMudou(int indice);  // a field of the current row was set
    void estadoMudou();
    // One row put in or changed in place (poeLinha, mudaLinha): what a grid needs to follow
    // that row alone. The row's number is its view position.
    void vaiInserirLinha(int linha);
    void linhaInserida(int linha);
    void linhaMudou(int linha);

  protected:
    explicit Conjunto(QObject* pai = nullptr);

    // The source's rows and their stored fields. `condicoes` is the filter to narrow by in SQL
    // when the source narrows (else null).
    // With `comLinhas` false only the fields are wanted (a narrowed source opening).
    virtual void carrega(QVector<DefCampo>& campos, std::vector<QVector<QVariant>>& linhas,
                         const Filtro* condicoes, bool comLinhas) = 0;
    // Writes a new row; may complete `valores` with what the database assigned.
    virtual void gravaInsercao(QVector<QVariant>& valores) { (void)valores; }
    virtual void gravaAlteracao(const QVector<QVariant>& antes, QVector<QVariant>& depois,
                                const QVector<bool>& mudou) {
        (void)antes, (void)depois, (void)mudou;
    }
    virtual void gravaExclusao(const QVector<QVariant>& valores) { (void)valores; }
    // Whether the filter's conditions and locates run in SQL and rows are read only when asked.
    virtual bool estreitaNoBanco() const { return false; }
    // Sum of a field in SQL over the narrowed rows (only when estreitaNoBanco()).
    virtual double somaNoBanco(const QString& campo, const Filtro& condicoes) const;
    virtual bool somenteLeitura() const { return false; }
    // Fields that identify a row for a refresh; empty: the row's place.
    virtual QStringList camposChave() const { return {}; }

    // Keyed reads: a narrowed source whose order is one stored field holds the rows of one
    // value of it at a time; moving past them, locating and looking up read by that value.
    enum class Passo { Primeira, Ultima, Seguinte, Anterior, Igual };
    virtual bool lePorChave() const { return false; }
    // The rows passing `condicoes` whose `chave` is the first value, the last, the next after
    // `pivo`, the one before it, or `pivo` itself.
    virtual void carregaChave(Passo passo, const QString& chave, const QVariant& pivo,
                              const Filtro& condicoes, std::vector<QVector<QVariant>>& linhas) {
        (void)passo, (void)chave, (void)pivo, (void)condicoes, (void)linhas;
    }
    // `resultado` of the first row passing `condicoes` where `chave` = `valor`.
    virtual QVariant procuraNoBanco(const QString& chave, const QVariant& valor,
                                    const QString& resultado, const Filtro& condicoes) const {
        (void)chave, (void)valor, (void)resultado, (void)condicoes;
        return {};
    }

    // Rows kept elsewhere put straight in, with no post: a row at view position `linha` (the
    // view's size for the end), or a stored field of the row at `linha` set. Without an order
    // and a filter only that row changes for a grid; with them the rows are placed again.
    void poeLinha(int linha, QVector<QVariant> valores);
    void mudaLinha(int linha, const QString& campo, const QVariant& v);

    const QVector<DefCampo>& camposArmazenados() const { return campos_; }
    void defineCampos(QVector<DefCampo> campos) { campos_ = std::move(campos); }

  private:
    friend class Registro;
    struct Extra {
        DefCampo def;
        std::function<QVariant(const Registro&)> calculo;
        QPointer<Conjunto> origem;
        QString chave, chaveOrigem, resultado;
    };
    struct Antes {
        QPointer<QObject> dono;
        std::function<void()> f;
    };

    void garante() const;
    void carregaAgora(const Filtro* extra);
    Filtro condicoesLigadas() const;
    // Keyed reads apply: the source reads by key and the order is one stored field.
    bool porChave() const;
    // Reads one key's rows; with `ficaSeVazio` a read that finds none leaves the rows alone.
    // Answers whether any row is in view.
    bool leChave(Passo passo, const QVariant& pivo, bool ficaSeVazio);
    QVariant chaveAtual() const;
    void reconstroi(int linhaPreferida, int posicaoReserva);
    QVector<int> resolveOrdem() const;
    void aplicaFiltro();
    void avisaTudo();
    void confirmaPendente();
    void comecaNovo(bool noFim);
    void mudaEstado(Estado e);
    QVariant valorExtra(int i, const QVector<QVariant>& v) const;
    const QVector<QVariant>& valoresAtuais() const;
    bool passa(int linha) const;
    // The view is the rows as stored: no order, no filter.
    bool naOrdemDaOrigem() const { return ordem_.isEmpty() && (!filtrado_ || filtro_.vazio()); }
    bool condicoesEmMemoria() const { return !estreitaNoBanco(); }
    void exigeAtivo() const;
    void exigeEscrita() const;
    void entregaControles();
    QVariant chaveDe(const QVector<QVariant>& v) const;
    // Key form -> first view position of a stored field, built on first use and dropped by
    // any change of the rows, their order or the filter.
    const QHash<QString, int>& indice(int campo) const;

    QVector<DefCampo> campos_;
    std::vector<Extra> extras_;
    std::vector<QVector<QVariant>> linhas_;
    std::vector<int> visao_;
    int atual_ = -1;
    bool eof_ = true, bof_ = true;
    Estado estado_ = Estado::Fechado;
    mutable bool pendente_ = false;  // opened, rows not read yet (narrowed sources)

    QString ordemTexto_;
    QVector<int> ordem_;
    Filtro filtro_;
    bool filtrado_ = false;

    QVector<QVariant> buffer_, original_;
    QVector<bool> mudou_;
    int linhaEditada_ = -1;  // row index while editing
    int posInsercao_ = -1;   // view position of the new row
    bool modificado_ = false;
    std::function<void(Conjunto&)> aoInserir_;
    std::vector<Antes> antes_;

    mutable QHash<int, QHash<QString, int>> indices_;  // field -> key -> view position
    mutable QHash<QString, QVariant> procurados_;      // keyed lookups read so far
    mutable quint64 versao_ = 0, versaoIndices_ = ~quint64(0);
};

}  // namespace plat::data
