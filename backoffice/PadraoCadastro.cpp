/*
 * Supplies the pieces a register is put together from: column formatters, the reading of a code
 * box, the save by code, small buttons and key hooks for a grid. In a save, CodigoParaGravar gives
 * the code, the caller stops on 0, and GravaPorCodigo posts the row. Errors are thrown on to the
 * caller, except in the grid hooks, which run inside Guarda.
 */
#include "backoffice/PadraoCadastro.h"

#include "foundation/Rotinas.h"
#include "platform/data/Conjunto.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

// An event filter that watches a grid's keys without taking them. It is a child of the grid and is
// deleted with it, so what the handlers capture must live as long as the grid.
class TeclasGrade : public QObject {
  public:
    TeclasGrade(QObject* pai, std::function<void()> desce, std::function<void()> tecla,
                std::function<void()> sobe)
        : QObject(pai),
          desce_(std::move(desce)),
          tecla_(std::move(tecla)),
          sobe_(std::move(sobe)) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // A register gives only the handlers it has.
        if (e->type() == QEvent::KeyPress) {
            if (desce_) plat::ui::Guarda(desce_);
            // Arrow and function keys carry no text and skip this handler; Enter and Escape do
            // carry a control character and reach it.
            if (tecla_ && !static_cast<QKeyEvent*>(e)->text().isEmpty()) plat::ui::Guarda(tecla_);
        } else if (e->type() == QEvent::KeyRelease && sobe_) {
            plat::ui::Guarda(sobe_);
        }
        // False passes the event on, so the grid still acts on the key.
        return false;
    }

  private:
    std::function<void()> desce_, tecla_, sobe_;
};

}  // namespace

// The pattern is captured by copy because the formatter is kept and called after this function
// returns. A null code shows as empty text, not as a formatted 0.
plat::data::Formato FormatoCodigo(const QString& padrao) {
    return [padrao](const QVariant& v) {
        return v.isNull() ? QString() : FormataNumero(padrao, 0, v.toDouble());
    };
}

plat::data::Formato FormatoDecimal(const QString& padrao) {
    return [padrao](const QVariant& v) {
        return v.isNull() ? QString() : plat::text::formataFloat(padrao, v.toDouble());
    };
}

std::optional<int> CodigoDaCaixa(const QLineEdit* caixa) {
    const auto lido = plat::text::leInteiro(caixa->text());
    if (lido && *lido < 0)
        throw plat::text::ErroConversao(
            plat::text::textoErroConversao(caixa->text()).toStdString());
    return lido;
}

int CodigoParaGravar(QLineEdit* caixa) {
    const auto lido = CodigoDaCaixa(caixa);
    if (!lido) caixa->setText("0");
    return lido.value_or(0);
}

// Searching first is what avoids a second row with the same code: a match is edited, and only a
// miss appends. The code is set before `preenche` runs, so the callback can count on it. After the
// cancel the exception goes on to the caller, which has to report it.
void GravaPorCodigo(plat::data::Conjunto& c, const QString& campo, int codigo,
                    const std::function<void()>& preenche) {
    if (c.localiza(campo, codigo))
        c.edita();
    else
        c.acrescenta();
    try {
        c.define(campo, codigo);
        if (preenche) preenche();
        c.grava();
    } catch (...) {
        // Not left half changed for the next move to post.
        c.cancela();
        throw;
    }
}

// As the button takes no focus, a click leaves it in the code box, and the box's exit check does
// not complain about an unfinished code before the picker opens.
QToolButton* BotaoBusca() {
    auto* b = new QToolButton;
    b->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView));
    plat::ui::SemFoco(b);
    return b;
}

QToolButton* BotaoSeta(Seta seta) {
    // The starting value keeps `figura` defined even for a value outside the four cases.
    QStyle::StandardPixmap figura = QStyle::SP_MediaSkipBackward;
    switch (seta) {
        case Seta::Primeiro:
            figura = QStyle::SP_MediaSkipBackward;
            break;
        case Seta::Anterior:
            figura = QStyle::SP_MediaSeekBackward;
            break;
        case Seta::Proximo:
            figura = QStyle::SP_MediaSeekForward;
            break;
        case Seta::Ultimo:
            figura = QStyle::SP_MediaSkipForward;
            break;
    }
    auto* b = new QToolButton;
    b->setIcon(QApplication::style()->standardIcon(figura));
    plat::ui::SemFoco(b);
    return b;
}

// Any handler may be empty and is then skipped. A second call on the same grid adds another filter
// instead of replacing the first, and Qt runs the one installed last first.
void AoTeclarGrade(QWidget* grade, std::function<void()> desce, std::function<void()> tecla,
                   std::function<void()> sobe) {
    grade->installEventFilter(
        new TeclasGrade(grade, std::move(desce), std::move(tecla), std::move(sobe)));
}
