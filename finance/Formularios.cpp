/*
 * Gives the finance windows a common layout, report setup, button guard and customer picker.
 */
#include "finance/Formularios.h"

#include "foundation/Globais.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitLogon.h"
#include "platform/ui/Modal.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void MontaJanela(QDialog* janela, QLayout* campos, std::initializer_list<QPushButton*> botoes) {
    auto* linha = new QHBoxLayout;
    for (QPushButton* b : botoes) linha->addWidget(b);
    // Constructed on the window, this becomes its layout, and the fields and buttons added through
    // it become the window's children.
    auto* v = new QVBoxLayout(janela);
    v->addLayout(campos);
    v->addLayout(linha);
}

void PreparaRelatorio(plat::report::Relatorio& r, const QString& titulo, plat::report::Papel papel,
                      plat::report::FonteDados* dados) {
    using namespace plat::report;
    r.legenda(titulo);
    r.pagina().papel = papel;
    r.pagina().orientacao = Orientacao::Retrato;
    r.exportacoes(Exporta::Texto | Exporta::Html | Exporta::Planilha);
    r.dados(dados);
}

// After a success the button stays disabled; enabling it again is up to the caller.
void Desabilitado(QPushButton* botao, const std::function<void()>& f) {
    botao->setEnabled(false);
    try {
        f();
    } catch (...) {
        botao->setEnabled(true);
        throw;
    }
}

std::optional<ClienteConta> PedeCliente(QWidget* pai) {
    // The picker answers through this global, so a code left from an earlier choice must go first,
    // or closing without choosing would return that customer.
    CodigoEscolhido.clear();
    {
        TFormBusca busca(pai);
        plat::ui::ExecutaModal(busca);
    }
    const auto codigo = CodigoCliente(CodigoEscolhido);
    return codigo ? LeCliente(Logon(), *codigo) : std::nullopt;
}
