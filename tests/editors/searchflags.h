#pragma once
// The options of a search in files, as the tests' table columns give them.

enum SearchFlag { NoOption = 0, WholeWord = 1, CaseSensitive = 2, RegularExpression = 4 };
