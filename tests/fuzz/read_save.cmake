vardoke_add_fuzzer(read_save SOURCES read_save_fuzz.cpp DEPS vardoke_level)
