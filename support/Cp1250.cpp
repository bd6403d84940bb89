// Implementation pending: see Cp1250.h.
