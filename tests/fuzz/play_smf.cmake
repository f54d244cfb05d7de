vardoke_add_fuzzer(play_smf SOURCES play_smf_fuzz.cpp DEPS vardoke_sound)
