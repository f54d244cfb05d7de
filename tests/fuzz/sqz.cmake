vardoke_add_fuzzer(sqz SOURCES sqz_fuzz.cpp DEPS vardoke_formats)
