/*
 * Connects a cash-number field to its picker and keys. The picker's answer travels through its
 * label: EscolheCaixa copies the text before the dialog is destroyed, and CaixaEscolhida cuts the
 * number out of it.
 */
#include "foundation/CampoCaixa.h"

#include "foundation/UnitVerCaixa.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

QString CaixaEscolhida(const QString& rotulo, ConfereCaixa confere) {
    const QString texto = rotulo.left(5);
    // With the check on, "00012 abc" gives "00012", while "12 abc" is cut to "12 ab" and gives
    // "0".
    if (confere == ConfereCaixa::Sim && !plat::text::leInteiro(texto)) return QStringLiteral("0");
    return texto;
}

void EscolheCaixa(QLineEdit* campo, ConfereCaixa confere, QWidget* pai) {
    QString rotulo;
    {
        TFormVerCaixa picker(pai);
        plat::ui::ExecutaModal(picker);
        rotulo = picker.Label1->text();
    }
    campo->setText(CaixaEscolhida(rotulo, confere));
    plat::ui::Foca(campo);
}

void LigaCampoCaixa(QLineEdit* campo, QAbstractButton* seletor, QWidget* proximo,
                    ConfereCaixa confere, TeclasCaixa teclas) {
    plat::ui::SemFoco(seletor);
    // With `campo` as context the connection ends when the field is destroyed, so the captured
    // pointer is valid whenever the lambda runs.
    QObject::connect(seletor, &QAbstractButton::clicked, campo, [campo, confere] {
        plat::ui::Guarda([&] { EscolheCaixa(campo, confere, campo->window()); });
    });
    if (teclas == TeclasCaixa::Enter) {
        plat::ui::EnterVai(campo, proximo);
        return;
    }
    plat::ui::AoTeclar(campo, [proximo](QKeyEvent& e) {
        if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
            plat::ui::Foca(proximo);
            return true;
        }
        // Arrows, Delete, Tab and Esc type nothing: they keep moving and closing.
        const QString t = e.text();
        if (t.isEmpty() || e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab ||
            e.key() == Qt::Key_Escape)
            return false;
        // True swallows the key: "7" passes, "a" does not.
        return !(t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9');
    });
}
