#pragma once

// Windows and report forms of receivables, payables and the cash book.
void RegistraJanelasFinancas();
