#pragma once

#include "app/Subsistemas.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitLogon.h"
#include "tests/support/Janela.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// Every window registered, a manager (GERENTE, g3) and a register open today: what the tests
// that walk the whole program start from.
class GerenteTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        Janelas::Limpa();
        RegistraSubsistemas();
        criaUsuario("GERENTE", "g3", "S", 767);
        ASSERT_EQ(AbreCaixa(Logon(), QDate::currentDate(), 100, "GERENTE"), 1);
    }

    // A supervisor prompt is answered by the manager; any other window is the caller's.
    static bool AtendeSupervisor(QDialog& d) {
        auto* a = qobject_cast<TFormAcessos*>(&d);
        if (!a) return false;
        a->EditNome->setText("GERENTE");
        a->EditSenha->setText("g3");
        a->BitBtn1->click();
        return true;
    }
};
