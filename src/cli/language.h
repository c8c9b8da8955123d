// The languages the programs and the page speak to a person.
#ifndef FDPRESERVE_CLI_LANGUAGE_H_
#define FDPRESERVE_CLI_LANGUAGE_H_

enum class Language { en, hu };

#endif  // FDPRESERVE_CLI_LANGUAGE_H_
