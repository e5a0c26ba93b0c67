#!/bin/bash
# Accepts one password only; PAM writes it to standard input, ended by a NUL.
IFS= read -r -d '' password
[ "$password" = "correct horse" ]
