#include "platform/ui/Campos.h"

#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <optional>

namespace plat::ui {

namespace {

class ValidadorMaiusculas : public QValidator {
  public:
    ValidadorMaiusculas(QObject* pai, std::function<bool(const QString&)> aceita)
        : QValidator(pai), aceita_(std::move(aceita)) {}
    State validate(QString& entrada, int&) const override {
        entrada = entrada.toUpper();
        return !aceita_ || aceita_(entrada) ? Acceptable : Invalid;
    }

  private:
    std::function<bool(const QString&)> aceita_;
};

// What is typed or pasted goes in upper case; a text the program sets stays as it is.
class FiltroMaiusculas : public QObject {
  public:
    explicit FiltroMaiusculas(QLineEdit* campo) : QObject(campo), campo_(campo) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || campo_->isReadOnly()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        QString texto;
        if (k->matches(QKeySequence::Paste))
            texto = QGuiApplication::clipboard()->text();
        else if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            texto = k->text();
        const QString maiusculo = texto.toUpper();
        if (maiusculo == texto) return false;
        campo_->insert(maiusculo);
        return true;
    }

  private:
    QLineEdit* campo_;
};

class ValidadorMinusculas : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& entrada, int&) const override {
        entrada = entrada.toLower();
        return Acceptable;
    }
};

// Marks a button or menu item as leaving its window (or as not leaving it), and a field that has
// an Exit.
constexpr const char* kSaiDaJanela = "plat_saiDaJanela";
constexpr const char* kTemSaida = "plat_temSaida";

// Whether a button or menu item is marked as leaving or as not leaving.
std::optional<bool> Marca(const QObject* controle) {
    const QVariant v = controle->property(kSaiDaJanela);
    if (!v.isValid()) return std::nullopt;
    return v.toBool();
}

// The focus moves an Exit run for a button's click deferred: where they go tells whether it kept
// the cursor in its field, and they are undone when the button acts.
struct SaidaDoClique {
    QList<QPointer<QTimer>> focos;
    SaidaDoClique* anterior = nullptr;
};
SaidaDoClique* saidaDoClique = nullptr;
// The focus going back to the clicked button is no user move: no field's Exit runs for it.
bool devolvendoFoco = false;

// A field's Exit caused by pressing a button waits for the button's release: run on the press,
// a message box or a move of the focus would take the press from the button and eat the click.
// On the release over the button the Exit runs. When it refused, by a message or by keeping the
// cursor in its field (now or deferred), the click is dropped and the focus goes where the Exit
// sent it, so the user sees why first; otherwise the focus is given back to the button and the
// button acts, its handler deciding where the focus goes.
class SaidaAdiada : public QObject {
  public:
    SaidaAdiada(QWidget* campo, QAbstractButton* botao, std::function<void()> h)
        : QObject(botao), campo_(campo), botao_(botao), handler_(std::move(h)) {
        botao->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            const auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::LeftButton) return false;
            const bool clica = botao_->isDown() && botao_->rect().contains(m->position().toPoint());
            // A loop the Exit runs (a message box, a window) deletes this filter: from here on
            // only what is copied out of it is used.
            const auto handler = handler_;
            const QPointer<QWidget> campo = campo_;
            termina();
            if (!clica) {
                Guarda(handler);
                return false;
            }
            botao_->setDown(false);
            const QPointer<QAbstractButton> botao = botao_;
            SaidaDoClique saida;
            saida.anterior = saidaDoClique;
            saidaDoClique = &saida;
            bool mostrou = false;
            {
                const MensagensDoTrecho mensagens;
                Guarda(handler);
                mostrou = mensagens.mostrou();
            }
            saidaDoClique = saida.anterior;
            if (mostrou || ficaNoCampo(campo, saida)) return true;
            // A button the Exit turned off or hid takes no click; the focus stays as it was set.
            if (!botao || !botao->isEnabled() || !botao->isVisible()) return true;
            for (const QPointer<QTimer>& t : saida.focos) delete t.data();
            if (QApplication::focusWidget() != botao) {
                devolvendoFoco = true;
                botao->setFocus(Qt::OtherFocusReason);
                devolvendoFoco = false;
            }
            botao->click();
            return true;
        }
        // The press went no further (the window lost the focus): the field was left all the same.
        if (e->type() == QEvent::FocusOut || e->type() == QEvent::Hide) {
            const auto handler = handler_;
            termina();
            Guarda(handler);
        }
        return false;
    }

  private:
    void termina() {
        botao_->removeEventFilter(this);
        deleteLater();
    }

    // Where the Exit left the cursor: its last deferred move, or where the focus is now.
    static bool ficaNoCampo(const QPointer<QWidget>& campo, const SaidaDoClique& saida) {
        QObject* destino = QApplication::focusWidget();
        for (const QPointer<QTimer>& t : saida.focos)
            if (t) destino = t->parent();
        return campo && destino == campo;
    }

    QPointer<QWidget> campo_;
    QAbstractButton* botao_;
    std::function<void()> handler_;
};

class FiltroSaida : public QObject {
  public:
    FiltroSaida(QWidget* campo, std::function<void()> h) : QObject(campo), handler_(std::move(h)) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut && !devolvendoFoco) {
            const auto motivo = static_cast<QFocusEvent*>(e)->reason();
            auto* campo = static_cast<QWidget*>(parent());
            // A closed window being destroyed clears its focus too: its members may be gone.
            const bool destruindo = motivo == Qt::OtherFocusReason && !campo->window()->isVisible();
            if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason ||
                motivo == Qt::MenuBarFocusReason || FocoFoiParaMenuOuLista() || destruindo)
                return false;
            // The focus is already on the control that takes it; a button takes it by a press.
            auto* botao = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            if (motivo == Qt::MouseFocusReason && botao && botao->window() == campo->window()) {
                if (BotaoDeSaida(botao)) return false;
                new SaidaAdiada(campo, botao, handler_);
                return false;
            }
            Guarda(handler_);
        }
        return false;
    }

  private:
    std::function<void()> handler_;
};

class FiltroEsc : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (alvo != parent() || e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->matches(QKeySequence::Cancel)) return false;
        k->accept();
        return true;
    }
};

class FiltroEntrada : public QObject {
  public:
    FiltroEntrada(QWidget* campo, std::function<void()> h)
        : QObject(campo), campo_(campo), handler_(std::move(h)) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            // The window coming up with the focus here is an entry; coming back to it after
            // a message box or another window is not.
            const auto motivo = static_cast<QFocusEvent*>(e)->reason();
            const bool volta = motivo == Qt::PopupFocusReason || motivo == Qt::MenuBarFocusReason ||
                               (motivo == Qt::ActiveWindowFocusReason && jaEntrou_);
            // Focus handed over while the window is still coming up does not count yet.
            if (campo_->isActiveWindow()) jaEntrou_ = true;
            if (!volta) Guarda(handler_);
        }
        return false;
    }

  private:
    QWidget* campo_;
    std::function<void()> handler_;
    bool jaEntrou_ = false;
};

// A masked box clicked while it holds nothing but its blanks puts the cursor on its first place,
// where Qt leaves it where the click fell and the digits typed go to the middle or are lost.
// A date box is also entered with its text selected, as the old masked boxes were: the digits
// typed replace the date shown, where Qt would overwrite it from the cursor on or, at its end,
// drop them. A click places the cursor; coming back from a message box or a popup selects nothing.
class FiltroMascara : public QObject {
  public:
    FiltroMascara(QLineEdit* campo, bool selecionaAoEntrar)
        : QObject(campo), campo_(campo), seleciona_(selecionaAoEntrar) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            const auto* m = static_cast<QMouseEvent*>(e);
            const QString t = campo_->text();
            if (m->button() == Qt::LeftButton &&
                std::none_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                campo_->setCursorPosition(0);
            return false;
        }
        if (!seleciona_) return false;
        switch (e->type()) {
            case QEvent::FocusIn: {
                const auto motivo = static_cast<QFocusEvent*>(e)->reason();
                const bool volta = motivo == Qt::PopupFocusReason ||
                                   motivo == Qt::MenuBarFocusReason ||
                                   (motivo == Qt::ActiveWindowFocusReason && jaEntrou_);
                if (campo_->isActiveWindow()) jaEntrou_ = true;
                entrou_ = !volta && motivo != Qt::MouseFocusReason;
                if (entrou_) campo_->selectAll();
                break;
            }
            case QEvent::KeyPress: {
                // Entered by Tab, the box has just put its cursor on the first digit instead.
                const auto* k = static_cast<QKeyEvent*>(e);
                const bool edita = (!k->text().isEmpty() && k->text().at(0).isPrint()) ||
                                   k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete;
                if (entrou_ && edita && !campo_->hasSelectedText()) campo_->selectAll();
                entrou_ = false;
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::FocusOut:
                entrou_ = false;
                break;
            default:
                break;
        }
        return false;
    }

  private:
    QLineEdit* campo_;
    bool seleciona_;
    bool jaEntrou_ = false;
    bool entrou_ = false;
};

class FiltroEventos : public QObject {
  public:
    FiltroEventos(QObject* dono, std::initializer_list<QEvent::Type> tipos, std::function<void()> h)
        : QObject(dono), tipos_(tipos), handler_(std::move(h)) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (tipos_.contains(e->type())) Guarda(handler_);
        return false;
    }

  private:
    QList<QEvent::Type> tipos_;
    std::function<void()> handler_;
};

class FiltroEnter : public QObject {
  public:
    FiltroEnter(QWidget* campo, std::function<void()> h) : QObject(campo), handler_(std::move(h)) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                Guarda(handler_);
                return true;
            }
        }
        return false;
    }

  private:
    std::function<void()> handler_;
};

class FiltroTecla : public QObject {
  public:
    FiltroTecla(QWidget* campo, std::function<bool(QKeyEvent&)> h)
        : QObject(campo), handler_(std::move(h)) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        bool descarta = true;
        Guarda([&] { descarta = handler_(*static_cast<QKeyEvent*>(e)); });
        return descarta;
    }

  private:
    std::function<bool(QKeyEvent&)> handler_;
};

}  // namespace

void Maiusculas(QLineEdit* campo, std::function<bool(const QString&)> aceita) {
    campo->setValidator(new ValidadorMaiusculas(campo, std::move(aceita)));
}

void LetraMaiuscula(QLineEdit* campo) {
    Maiusculas(campo);
    campo->setMaxLength(1);
}

void MaiusculasAoDigitar(QLineEdit* campo) {
    campo->installEventFilter(new FiltroMaiusculas(campo));
}

void Minusculas(QLineEdit* campo) {
    campo->setValidator(new ValidadorMinusculas(campo));
}

void VirgulaDecimal(QLineEdit* campo) {
    AoTeclar(campo, [campo](QKeyEvent& e) {
        if (e.text() != QStringLiteral(".")) return false;
        campo->insert(QStringLiteral(","));
        return true;
    });
}

void Senha(QLineEdit* campo) {
    campo->setEchoMode(QLineEdit::Password);
    campo->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

void MascaraData(QLineEdit* campo) {
    campo->setInputMask(QStringLiteral("99/99/99;_"));
    campo->installEventFilter(new FiltroMascara(campo, true));
}
void MascaraHora(QLineEdit* campo) {
    campo->setInputMask(QStringLiteral("99:99;_"));
    campo->installEventFilter(new FiltroMascara(campo, false));
}

void SemFoco(QAbstractButton* botao) {
    botao->setFocusPolicy(Qt::NoFocus);
}

void AoSair(QWidget* campo, std::function<void()> handler) {
    campo->setProperty(kTemSaida, true);
    campo->installEventFilter(new FiltroSaida(campo, std::move(handler)));
}

bool LegendaDeSaida(const QString& legenda) {
    // "Cancelar Item" acts on data: a caption is compared whole.
    static const QRegularExpression tecla(
        QStringLiteral(R"(^(\[\s*F\d+\s*\]|(F\d+|[A-Z0-9])\s*[-/])\s*)"));
    static const QStringList saidas = {"Retornar", "Retorna", "Sair",
                                       "Cancelar", "Cancela", "Nao Confirmar"};
    return saidas.contains(QString(legenda).remove(u'&').simplified().remove(tecla),
                           Qt::CaseInsensitive);
}

bool BotaoDeSaida(const QAbstractButton* botao) {
    return Marca(botao).value_or(LegendaDeSaida(botao->text()));
}

bool ItemDeSaida(const QAction* item) {
    return Marca(item).value_or(LegendaDeSaida(item->text()));
}

void SaiDaJanela(QAbstractButton* botao, bool sai) {
    botao->setProperty(kSaiDaJanela, sai);
}

void SaiDaJanela(QAction* item, bool sai) {
    item->setProperty(kSaiDaJanela, sai);
}

bool TemSaida(const QWidget* campo) {
    return campo->property(kTemSaida).toBool();
}

bool FocoFoiParaMenuOuLista() {
    return QApplication::activePopupWidget() ||
           qobject_cast<const QMenuBar*>(QApplication::focusWidget());
}

bool FocoFoiParaSaida(const QWidget* campo) {
    const auto* botao = qobject_cast<const QAbstractButton*>(QApplication::focusWidget());
    return botao && botao->window() == campo->window() && BotaoDeSaida(botao);
}

void EscNaoFecha(QDialog* janela) {
    janela->installEventFilter(new FiltroEsc(janela));
}

void AoEntrar(QWidget* campo, std::function<void()> handler) {
    campo->installEventFilter(new FiltroEntrada(campo, std::move(handler)));
}

void AoEventos(QObject* dono, std::initializer_list<QObject*> alvos,
               std::initializer_list<QEvent::Type> tipos, std::function<void()> handler) {
    auto* filtro = new FiltroEventos(dono, tipos, std::move(handler));
    for (QObject* o : alvos) o->installEventFilter(filtro);
}

void FocaDepois(QWidget* alvo) {
    auto* vez = new QTimer(alvo);
    vez->setSingleShot(true);
    QObject::connect(vez, &QTimer::timeout, alvo, [alvo, vez] {
        vez->deleteLater();
        Foca(alvo);
    });
    vez->start(0);
    if (saidaDoClique) saidaDoClique->focos << vez;
}

void Foca(QWidget* alvo) {
    alvo->setFocus(Qt::TabFocusReason);
    if (auto* le = qobject_cast<QLineEdit*>(alvo)) le->selectAll();
}

void EnterVai(QWidget* de, QWidget* para) {
    de->installEventFilter(new FiltroEnter(de, [para] { Foca(para); }));
}

void EnterClica(QWidget* de, QAbstractButton* botao) {
    de->installEventFilter(new FiltroEnter(de, [botao] {
        if (botao->isEnabled()) botao->click();
    }));
}

void EnterFaz(QWidget* de, std::function<void()> handler) {
    de->installEventFilter(new FiltroEnter(de, std::move(handler)));
}

void AoTeclar(QWidget* campo, std::function<bool(QKeyEvent&)> handler) {
    campo->installEventFilter(new FiltroTecla(campo, std::move(handler)));
}

QHBoxLayout* LinhaDeBotoes(std::initializer_list<QPushButton*> botoes) {
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    for (QPushButton* b : botoes) {
        b->setAutoDefault(false);
        linha->addWidget(b);
    }
    return linha;
}

}  // namespace plat::ui
