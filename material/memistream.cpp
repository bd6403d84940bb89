// Implementation pending: see memistream.h.
