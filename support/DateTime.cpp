// Implementation pending: see DateTime.h.
