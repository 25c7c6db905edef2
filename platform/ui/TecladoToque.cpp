/*
 * Builds a grid of buttons in one of two layouts and turns each click into a key press and release
 * for the focused widget. The constructor places the keys through `tecla`, which ties a key code
 * and its text to the button's click, and the click ends in `envia`. Neither the panel nor its
 * buttons accept the focus, which is what leaves it on the field being typed into.
 */
#include "platform/ui/TecladoToque.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace plat::ui {

TecladoToque::TecladoToque(Disposicao d, QWidget* parent) : QWidget(parent), disposicao_(d) {
    setFocusPolicy(Qt::NoFocus);
    auto* g = new QGridLayout(this);
    g->setSpacing(2);
    g->setContentsMargins(2, 2, 2, 2);
    if (d == Disposicao::Numerico) {
        setObjectName(QStringLiteral("TecladoNumerico"));
        tecla(g, 0, 0, QStringLiteral("Num\nLock"), Qt::Key_NumLock, {});
        tecla(g, 0, 1, QStringLiteral("/"), Qt::Key_Slash, QStringLiteral("/"));
        tecla(g, 0, 2, QStringLiteral("*"), Qt::Key_Asterisk, QStringLiteral("*"));
        tecla(g, 0, 3, QStringLiteral("-"), Qt::Key_Minus, QStringLiteral("-"));
        const char* digitos[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
        for (int l = 0; l < 3; ++l)
            for (int c = 0; c < 3; ++c) {
                const QString t = QString::fromLatin1(digitos[l][c]);
                // Row 0 is taken, hence `l + 1`. Qt's digit codes are consecutive: l = 1, c = 2 is
                // "6", placed at row 2, column 2 with Key_0 + 6.
                tecla(g, l + 1, c, t, Qt::Key_0 + t.toInt(), t);
            }
        tecla(g, 1, 3, QStringLiteral("+"), Qt::Key_Plus, QStringLiteral("+"));
        // Spans columns 0 and 1, so the next key starts at column 2.
        tecla(g, 4, 0, QStringLiteral("0"), Qt::Key_0, QStringLiteral("0"), 2);
        tecla(g, 4, 2, QStringLiteral("."), Qt::Key_Period, QStringLiteral("."));
        // Keypad Enter here, while the full layout sends Key_Return: a handler meant for both
        // layouts must take either code.
        tecla(g, 2, 3, QStringLiteral("Enter"), Qt::Key_Enter, QStringLiteral("\r"));
        return;
    }
    setObjectName(QStringLiteral("TecladoVirtual"));
    const QStringList linhas = {QStringLiteral("1234567890"), QStringLiteral("QWERTYUIOP"),
                                QStringLiteral("ASDFGHJKLÇ"), QStringLiteral("ZXCVBNM,./")};
    for (int l = 0; l < linhas.size(); ++l)
        for (int c = 0; c < linhas[l].size(); ++c) {
            const QChar ch = linhas[l][c];
            // For these digits, capitals and signs Qt's key code equals the character's: Q is 0x51
            // in both. The letters go out as capitals with no Shift modifier.
            const int codigo = ch == QChar(u'Ç') ? int(Qt::Key_Ccedilla) : int(ch.unicode());
            tecla(g, l, c, ch, codigo, ch);
        }
    // The four rows above hold ten characters each, in columns 0 to 9, so column 10 is free for
    // the editing keys.
    tecla(g, 0, 10, QStringLiteral("←"), Qt::Key_Backspace, {});
    tecla(g, 1, 10, QStringLiteral("Enter"), Qt::Key_Return, QStringLiteral("\r"));
    tecla(g, 2, 10, QStringLiteral("Tab"), Qt::Key_Tab, QStringLiteral("\t"));
    tecla(g, 3, 10, QStringLiteral("Esc"), Qt::Key_Escape, {});
    // Eight columns wide, 0 to 7, leaving 8 to 10 for the keys that follow.
    tecla(g, 4, 0, QStringLiteral("Espaço"), Qt::Key_Space, QStringLiteral(" "), 8);
    tecla(g, 4, 8, QStringLiteral("-"), Qt::Key_Minus, QStringLiteral("-"));
    tecla(g, 4, 9, QStringLiteral("*"), Qt::Key_Asterisk, QStringLiteral("*"));
    tecla(g, 4, 10, QStringLiteral("Del"), Qt::Key_Delete, {});
}

void TecladoToque::tecla(QGridLayout* g, int linha, int coluna, const QString& rotulo, int codigo,
                         const QString& texto, int largura) {
    auto* b = new QToolButton(this);
    b->setText(rotulo);
    // Keys with printable text are named by it ("Tecla_7"); Enter, Tab and keys without text by
    // the first line of their label, so Num Lock is "Tecla_Num".
    b->setObjectName(QStringLiteral("Tecla_") + (texto.isEmpty() || texto == u"\r" || texto == u"\t"
                                                     ? rotulo.section(u'\n', 0, 0)
                                                     : texto));
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(38 * largura, 34);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    g->addWidget(b, linha, coluna, 1, largura);
    connect(b, &QToolButton::clicked, this, [this, codigo, texto] {
        if (codigo == Qt::Key_NumLock) {
            // Changes this keyboard's own flag and sends no key.
            numLock_ = !numLock_;
            return;
        }
        const bool digito = codigo >= Qt::Key_0 && codigo <= Qt::Key_9;
        // Only digits depend on Num Lock; the signs, the point and Enter are still sent.
        if (disposicao_ == Disposicao::Numerico && digito && !numLock_) return;
        envia(codigo, texto,
              disposicao_ == Disposicao::Numerico ? Qt::KeypadModifier : Qt::NoModifier);
    });
}

void TecladoToque::envia(int tecla, const QString& texto, Qt::KeyboardModifiers mod) {
    QWidget* alvo = QApplication::focusWidget();
    // With no widget focused in this application, the key is dropped.
    if (!alvo) return;
    QKeyEvent aperta(QEvent::KeyPress, tecla, mod, texto);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QApplication::sendEvent(alvo, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, tecla, mod, texto);
    QApplication::sendEvent(alvo, &solta);
}

}  // namespace plat::ui
