vardoke_add_fuzzer(load_smf SOURCES load_smf_fuzz.cpp DEPS vardoke_music)
