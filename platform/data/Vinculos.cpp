/*
 * Binds edit, label, check box and combo controls to one field of a dataset, and sizes text boxes
 * by the database's column widths. Signals of the dataset lead through atualiza() to mostra(),
 * which fills the control. Input goes the other way: marcaDigitado() opens the edit and marks the
 * control pending, then entrega() reads it with lido() and stores the value. The pending mark
 * joins both paths, since a refresh must not overwrite text not yet delivered. Column widths come
 * from a cache of table metadata kept for one connection at a time.
 */
#include "platform/data/Vinculos.h"

#include "platform/data/TabelaBanco.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace plat::data {

// The control is the QObject parent, so the binding is destroyed with it and needs no other owner.
Vinculo::Vinculo(QObject* controle, Conjunto& c, QString campo)
    : QObject(controle), c_(&c), campo_(std::move(campo)) {
    connect(&c, &Conjunto::rolou, this, &Vinculo::atualiza);
    connect(&c, &Conjunto::dadosMudaram, this, &Vinculo::atualiza);
    connect(&c, &Conjunto::estadoMudou, this, &Vinculo::atualiza);
    connect(&c, &Conjunto::campoMudou, this, [this](int i) {
        if (c_ && i == c_->indiceCampo(campo_)) atualiza();
    });
    connect(&c, &Conjunto::linhaMudou, this, [this](int linha) {
        if (c_ && linha == c_->linhaAtual()) atualiza();
    });
    // Text still pending when the row is posted is delivered first, even if the focus never left
    // the control.
    c.antesDeGravar(this, [this] { entrega(); });
}

void Vinculo::atualiza() {
    if (!c_ || mostrando_) return;
    // Once the edit has ended, by post or cancel, nothing typed is worth keeping, and the control
    // goes back to the dataset's value.
    if (!c_->editando()) pendente_ = recusado_ = false;
    if (pendente_) return;  // keep what the user is typing
    mostrando_ = true;
    QVariant v;
    // A closed dataset or an unknown field leaves v null, which blanks the control instead of
    // throwing.
    if (c_->ativo() && c_->indiceCampo(campo_) >= 0) v = c_->valor(campo_);
    mostra(v);
    mostrando_ = false;
}

void Vinculo::marcaDigitado() {
    if (!c_ || mostrando_) return;
    pendente_ = true;  // before edita(), whose state signal would show the old value
    recusado_ = false;
    try {
        if (!c_->editando()) c_->edita();
    } catch (...) {
        // The edit was refused, so the mark is withdrawn; left set, it would stop the next refresh
        // from restoring the stored value.
        pendente_ = false;
        throw;
    }
}

void Vinculo::entrega() {
    if (!c_ || !pendente_ || !c_->editando()) return;
    try {
        const QVariant v = lido();
        // Cleared before define(), whose change signal calls atualiza(): the control then shows
        // the value as the field stored it, not as it was typed.
        pendente_ = false;
        c_->define(campo_, v);
    } catch (...) {
        // The rejected text stays in the control and still counts as pending, so the next delivery
        // tries it again.
        pendente_ = recusado_ = true;
        throw;
    }
    recusado_ = false;
}

void Vinculo::entregaAoDeixar(const QWidget* controle) {
    // Leaving the window or dropping what was typed drops it unchecked; so does a window going
    // (its edit goes with it). A menu or a list opening leaves no field.
    if (plat::ui::FocoFoiParaSaida(controle) || controle->window()->isHidden() ||
        plat::ui::FocoFoiParaMenuOuLista())
        return;
    plat::ui::Guarda([this] { entrega(); });
}

namespace {

class VinculoEdit : public Vinculo {
  public:
    VinculoEdit(QLineEdit* e, Conjunto& c, const QString& campo,
                std::optional<std::pair<plat::text::TipoNumero, plat::text::Sinal>> tipo = {})
        : Vinculo(e, c, campo), e_(e), tipo_(tipo) {
        // textEdited comes from the user's typing only, not from setText(), so showing a value
        // does not open an edit.
        connect(e, &QLineEdit::textEdited, this,
                [this] { plat::ui::Guarda([this] { marcaDigitado(); }); });
        connect(e, &QLineEdit::editingFinished, this, [this] { entregaAoDeixar(e_); });
        // Called here because the base constructor cannot reach this class's mostra(), nor is the
        // widget pointer set by then.
        atualiza();
    }

  protected:
    void mostra(const QVariant& v) override {
        const int i = conjunto().ativo() ? conjunto().indiceCampo(campo()) : -1;
        const int largura = i >= 0 ? conjunto().defCampo(i).tamanho : 0;
        // The limit goes before the text, or a narrower earlier one would cut it. 32767 is
        // QLineEdit's own default, used when the field has no width.
        e_->setMaxLength(largura > 0 ? largura : 32767);
        e_->setText(ComoTexto(v));
    }
    QVariant lido() const override {
        const QString t = e_->text();
        // A masked box with nothing typed holds only the mask's separators ("//").
        if (!e_->inputMask().isEmpty() &&
            std::none_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            return QString();
        // Blank text skips the number check, so a numeric field can be emptied. The text is
        // returned as typed; the check does not replace it.
        if (tipo_ && !t.trimmed().isEmpty())
            plat::text::confereDigitado(tipo_->first, t, tipo_->second);
        return t;
    }

  private:
    QLineEdit* e_;
    std::optional<std::pair<plat::text::TipoNumero, plat::text::Sinal>> tipo_;
};

class VinculoRotulo : public Vinculo {
  public:
    VinculoRotulo(QLabel* l, Conjunto& c, const QString& campo) : Vinculo(l, c, campo), l_(l) {
        atualiza();
    }

  protected:
    void mostra(const QVariant& v) override { l_->setText(ComoTexto(v)); }
    // Nothing here calls marcaDigitado(), so a label is never pending and this value is never
    // delivered.
    QVariant lido() const override { return {}; }

  private:
    QLabel* l_;
};

class VinculoCheck : public Vinculo {
  public:
    VinculoCheck(QCheckBox* b, Conjunto& c, const QString& campo, QVariant sim, QVariant nao)
        : Vinculo(b, c, campo), b_(b), sim_(std::move(sim)), nao_(std::move(nao)) {
        // A click is a complete answer, so it is delivered at once instead of when the focus
        // leaves.
        connect(b, &QCheckBox::clicked, this, [this] {
            plat::ui::Guarda([this] {
                marcaDigitado();
                entrega();
            });
        });
        atualiza();
    }

  protected:
    void mostra(const QVariant& v) override {
        // Null and any value other than sim_ show as unchecked, yet nao_ is written only after a
        // click.
        b_->setChecked(!v.isNull() && Compara(v, sim_) == 0);
    }
    QVariant lido() const override { return b_->isChecked() ? sim_ : nao_; }

  private:
    QCheckBox* b_;
    QVariant sim_, nao_;
};

class VinculoCombo : public Vinculo {
  public:
    VinculoCombo(QComboBox* b, Conjunto& c, const QString& campo) : Vinculo(b, c, campo), b_(b) {
        connect(b, &QComboBox::activated, this, [this] {
            plat::ui::Guarda([this] {
                marcaDigitado();
                entrega();
            });
        });
        // A combo has a line edit only while editable, so it must be made editable before it is
        // bound for typed text to be followed.
        if (b->lineEdit()) {
            connect(b->lineEdit(), &QLineEdit::textEdited, this,
                    [this] { plat::ui::Guarda([this] { marcaDigitado(); }); });
            connect(b->lineEdit(), &QLineEdit::editingFinished, this,
                    [this] { entregaAoDeixar(b_); });
        }
        atualiza();
    }

  protected:
    void mostra(const QVariant& v) override {
        const QString t = ComoTexto(v);
        const int i = b_->findText(t);
        // On a fixed list, text that matches no item gives index -1 and shows no selection; an
        // editable combo shows the text itself.
        if (i >= 0 || !b_->isEditable())
            b_->setCurrentIndex(i);
        else
            b_->setEditText(t);
    }
    QVariant lido() const override { return b_->currentText(); }

  private:
    QComboBox* b_;
};

}  // namespace

Vinculo* LigaEdit(QLineEdit* e, Conjunto& c, const QString& campo) {
    return new VinculoEdit(e, c, campo);
}

Vinculo* LigaEdit(QLineEdit* e, Conjunto& c, const QString& campo, plat::text::TipoNumero tipo,
                  plat::text::Sinal sinal) {
    return new VinculoEdit(e, c, campo, std::pair{tipo, sinal});
}

Vinculo* LigaRotulo(QLabel* l, Conjunto& c, const QString& campo) {
    return new VinculoRotulo(l, c, campo);
}

Vinculo* LigaCheck(QCheckBox* b, Conjunto& c, const QString& campo, const QVariant& marcado,
                   const QVariant& desmarcado) {
    return new VinculoCheck(b, c, campo, marcado, desmarcado);
}

Vinculo* LigaCombo(QComboBox* b, Conjunto& c, const QString& campo) {
    return new VinculoCombo(b, c, campo);
}

// False means the row was gone: the edit is cancelled before the rows are read again. Any other
// failure passes to the caller with no cancel or reload done here.
bool GravaOuRecarrega(Conjunto& registro) {
    try {
        registro.grava();
    } catch (const plat::db::RegistroAusente& e) {
        plat::ui::Mensagem(e.texto(), QString(), plat::ui::Icone::Erro);
        registro.cancela();
        registro.recarrega();
        return false;
    }
    return true;
}

namespace {

// The tables of one connection as read; a table the database lacks is kept as empty.
struct Larguras {
    const plat::db::Conexao* conexao = nullptr;
    QString banco;  // another database may get the same connection address
    std::map<QString, std::optional<Metadados>> tabelas;
};

Larguras& larguras() {
    static Larguras l;
    return l;
}

QStringList& naoAchadas() {
    static QStringList l;
    return l;
}

}  // namespace

// Zero means no known limit. Tables are cached under the trimmed, upper-case name, so " clientes "
// and "CLIENTES" share one entry.
int LarguraDaColuna(plat::db::Conexao& c, const QString& tabela, const QString& coluna) {
    Larguras& l = larguras();
    // A change of connection or database drops the whole cache, since widths read from one may not
    // hold in another.
    if (l.conexao != &c || l.banco != c.opcoes().banco) l = {&c, c.opcoes().banco, {}};
    const QString chave = tabela.trimmed().toUpper();
    auto t = l.tabelas.find(chave);
    if (t == l.tabelas.end()) {
        std::optional<Metadados> m;
        try {
            m = LeMetadados(c, tabela);
        } catch (const ErroDados&) {
            // no such table: kept as such
        } catch (const plat::db::Erro&) {
            return 0;  // the database did not answer: the edit stays as it is, asked again later
        }
        // An empty m is stored too, so a missing table is not asked for again on each call.
        t = l.tabelas.emplace(chave, std::move(m)).first;
    }
    const int i = t->second ? t->second->indice(coluna) : -1;
    if (i < 0) {
        const QString nome = chave + u'.' + coluna.trimmed().toUpper();
        // Each absent column is noted once, as in "CLIENTES.NOME", and the list outlives a change
        // of connection.
        if (!naoAchadas().contains(nome)) naoAchadas() << nome;
        return 0;
    }
    const DefCampo& d = t->second->campos[i];
    // A column found but not of text also gives 0, without entering the list of those not found.
    return d.tipo == Tipo::Texto ? d.tamanho : 0;
}

void LimitaAColuna(QLineEdit* e, plat::db::Conexao& c, const QString& tabela,
                   const QString& coluna) {
    const int largura = LarguraDaColuna(c, tabela, coluna);
    if (largura > 0) e->setMaxLength(largura);
}

void LimitaAColuna(QComboBox* b, plat::db::Conexao& c, const QString& tabela,
                   const QString& coluna) {
    const int largura = LarguraDaColuna(c, tabela, coluna);
    // A combo that is not editable has no line edit and takes no limit.
    if (largura > 0 && b->lineEdit()) b->lineEdit()->setMaxLength(largura);
}

QStringList ColunasNaoAchadas() {
    return naoAchadas();
}

}  // namespace plat::data
