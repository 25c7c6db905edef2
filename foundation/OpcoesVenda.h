#pragma once

// The company's two option words, one named switch per bit, so that no window tests a bit by
// its number. Built from the words the order screen loads (OpcoesVenda, OpcoesSemSenha).

// EMPRESA.SCC5.
struct OpcoesDeVenda {
    bool senhaGarcom = false;         // 1: the waiter is taken with code and password
    bool conferenciaFechada = false;  // 2: the pre-bill prints again for a pre-billed comanda
    bool alterarPreco = false;        // 4: the unit price is editable
    bool iniciarBalcao = false;       // 8: the order screen opens on its counter page
    bool semConferencia = false;      // 16: closing needs no printed pre-bill
    bool garcomUnico = false;         // 32: one waiter per comanda
    bool garcomPadrao = false;        // 64: the waiter field starts with "1"
    bool cnpjCupom = false;           // 128: a CNPJ line on the bills
    bool codigoCupom = false;         // 256: item lines carry the product code
    bool enderecoCupom = false;       // 512: company address lines on the bills
    bool cpfNota = false;             // 1024: the closing asks for the customer's CPF
    bool juntarItens = false;         // 2048: the item list adds up equal items
    bool naoDividirConta = false;     // 4096: no per-person line on the bills

    static OpcoesDeVenda De(int palavra);
};

// EMPRESA.SCC4: what the order screen does without a supervisor prompt.
struct OpcoesSemSenhaDe {
    bool excluirProduto = false;       // 1
    bool excluirComanda = false;       // 2: stored only, deleting a comanda always asks
    bool transferirProduto = false;    // 4
    bool trocaMesa = false;            // 8
    bool pagamentoAntecipado = false;  // 16
    bool taxasFixasPagamento = false;  // 32: service, people and couvert fixed at closing

    static OpcoesSemSenhaDe De(int palavra);
};

// Whether a table must have its check bill printed before it is closed (fechasim.ini line 0,
// trimmed): yes when the file is missing, otherwise only for "S". The order screen's closing
// and the window that sets it read it here alike.
bool ExigeConferenciaAntesDeFechar();

// The current words of the process-wide values.
OpcoesDeVenda Opcoes();
OpcoesSemSenhaDe SemSenha();
