"""Sample-table generators: each module defines FILES, a map of file name to a function that
returns the document text (UTF-8; sample_xmls.py writes it as code page 949)."""
