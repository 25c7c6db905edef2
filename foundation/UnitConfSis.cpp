/*
 * Edits two integers of the company row in which each bit is one yes/no option, shown as a check
 * box. FormCreate opens the shared company table and spreads the two words over the boxes;
 * BitBtn1Click adds the boxes up again and stores both words in one update. Vendas and SemSenha
 * give the order of the boxes for both directions, so a box keeps its bit only while its place
 * there stays the same.
 */
#include "foundation/UnitConfSis.h"

#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Guarda.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ticks each box whose bit is set in the word: with 5, the boxes at index 0 and 2 are ticked and
// the others cleared.
template <std::size_t N>
void Marca(const std::array<QCheckBox*, N>& caixas, int palavra) {
    for (std::size_t i = 0; i < N; ++i) caixas[i]->setChecked(TestaBit(palavra, 1 << i) == u"S");
}

// The reverse of Marca: boxes 0, 2 and 3 ticked give 1 + 4 + 8 = 13. The word is built from the
// boxes alone, so 13 boxes give at most 8191 and 6 boxes at most 63, and a higher bit in the
// stored word is not carried over.
template <std::size_t N>
int Soma(const std::array<QCheckBox*, N>& caixas) {
    int palavra = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (caixas[i]->isChecked()) palavra += 1 << i;
    return palavra;
}

}  // namespace

TFormConfSis::TFormConfSis(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormConfSis");
    setWindowTitle("|   Configuracao do Sistema    |");
    const char* const vendas[] = {
        " Solicitar senha garcom",
        " Imprimir comanda conferencia ja fecheda",
        " Alterar preço de venda na comanda",
        " Iniciar modulo de venda em (Venda direta balcão)",
        " Finalizar venda sem precisar imprimir conferência",
        " Manter o um garcom  por comanda",
        " Deixar default \"1\" para garcom na comanda",
        " Colocar CNPJ no cupom não fiscal",
        " Incluir codigo produto no cupom venda",
        " Incluir Endereco da empresa",
        " Solicitar CPF na impressao da  nota",
        " Forçar JUNTAR itensna comanda",
        " Não dividir conta por clientes na mesa",
    };
    const char* const semSenha[] = {
        " Excluir Produtos",         " Excluir Comandas",
        " Transferir produtos mesa", " Troca de mesa",
        " Pagamento Antecipado",     " Não permitir alterar (couver/TX Servico no pagamento)",
    };
    // Pointers to the members let one loop create the boxes. The captions must stand in the same
    // order, or a caption would sit on another option's bit.
    QCheckBox** v[] = {&CheckBox1,  &CheckBox2,  &CheckBox3, &CheckBox4, &CheckBox5,
                       &CheckBox6,  &CheckBox7,  &CheckBox8, &CheckBox9, &CheckBox10,
                       &CheckBox11, &CheckBox12, &CheckBox13};
    for (int i = 0; i < 13; ++i) *v[i] = new QCheckBox(vendas[i]);
    QCheckBox** s[] = {&CheckBox14, &CheckBox15, &CheckBox16,
                       &CheckBox17, &CheckBox18, &CheckBox19};
    for (int i = 0; i < 6; ++i) *s[i] = new QCheckBox(semSenha[i]);
    BitBtn1 = new QPushButton("Confirmar");
    BitBtn2 = new QPushButton("Cancelar");

    auto* esquerda = new QGroupBox("Segurança do Sistema");
    auto* e = new QVBoxLayout(esquerda);
    for (QCheckBox* c : Vendas()) e->addWidget(c);

    auto* direita = new QVBoxLayout;
    // This box shares its word with the five below but stands outside their group, since its
    // caption is not an operation under "Não Solicitar Senha em".
    direita->addWidget(CheckBox19);
    auto* modulo = new QGroupBox("Segurança do modulo de venda/comanda");
    auto* m = new QVBoxLayout(modulo);
    m->addWidget(new QLabel("Não Solicitar Senha em"));
    for (int i = 0; i < 5; ++i) m->addWidget(SemSenha()[std::size_t(i)]);
    direita->addWidget(modulo);
    direita->addStretch();

    auto* g = new QGridLayout(this);
    g->addWidget(esquerda, 0, 0);
    g->addLayout(direita, 0, 1);
    g->addWidget(BitBtn1, 1, 0);
    g->addWidget(BitBtn2, 1, 1);

    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormConfSis::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormConfSis::BitBtn2Click);
    plat::ui::Liga(this, &QDialog::finished, this, &TFormConfSis::FormClose);
    plat::ui::Guarda([this] { FormCreate(); });
}

std::array<QCheckBox*, 13> TFormConfSis::Vendas() const {
    return {CheckBox1, CheckBox2, CheckBox3,  CheckBox4,  CheckBox5,  CheckBox6, CheckBox7,
            CheckBox8, CheckBox9, CheckBox10, CheckBox11, CheckBox12, CheckBox13};
}

std::array<QCheckBox*, 6> TFormConfSis::SemSenha() const {
    return {CheckBox14, CheckBox15, CheckBox16, CheckBox17, CheckBox18, CheckBox19};
}

void TFormConfSis::FormCreate() {
    // Clearing first leaves every box unticked when the company table has no row.
    Marca(Vendas(), 0);
    Marca(SemSenha(), 0);
    auto& empresa = Tabela().TabEmpresa;
    empresa.abre();
    if (empresa.vazio()) return;
    Marca(Vendas(), empresa.valor("SCC5").toInt());
    Marca(SemSenha(), empresa.valor("SCC4").toInt());
}

void TFormConfSis::BitBtn1Click() {
    // The table holds one row.
    Logon().executa("update empresa set scc5 = ?, scc4 = ?", {Soma(Vendas()), Soma(SemSenha())});
    // The shared table is open with the old values, so it is read again after the update. If the
    // update throws, neither this nor accept() is reached.
    Tabela().TabEmpresa.recarrega();
    accept();
}

void TFormConfSis::BitBtn2Click() {
    reject();
}

void TFormConfSis::FormClose() {
    Tabela().TabEmpresa.fecha();
}
