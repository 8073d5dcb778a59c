/*
 * Tokenizes "two words" with an en_US tokenizer, prints the number of tokens and exits with 0 if
 * there are two, otherwise with 1.
 */
#include "IProvider.h"
#include "ITokenizer.h"
#include "LM_UniString.h"
#include "LM_exception.h"

#include <iostream>

int main() {
    quorlex::LM_UniString text("two words");
    quorlex::ITokenizer *tokenizer = quorlex::ITokenizer::createInstance("en_US");
    tokenizer->SetText(text.c_str(), unsigned(text.length()));
    int count = 0;
    quorlex::TokenRange range;
    while (tokenizer->NextToken(range))
        ++count;
    tokenizer->Release();
    std::cout << count << "\n";
    return count == 2 ? 0 : 1;
}
