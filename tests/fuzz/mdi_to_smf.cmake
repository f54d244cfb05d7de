vardoke_add_fuzzer(mdi_to_smf SOURCES mdi_to_smf_fuzz.cpp DEPS vardoke_music)
