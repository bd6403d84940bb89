// Implementation pending: see MessageBox.h.
