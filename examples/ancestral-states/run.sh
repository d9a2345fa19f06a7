cladovex anoles.trees anoles.txt < ecomorphs.txt > ecomorphs.out

# The mean of every column of state probabilities.
awk -F '\t' '
  $1 == "Iteration" { Columns = split($0, Name); next }
  Columns { Samples++; for (C = 1; C <= Columns; C++) Sum[C] += $C }
  END {
    for (C = 1; C <= Columns; C++)
      if (Name[C] ~ / P\(/) printf "%s\t%.2f\n", Name[C], Sum[C] / Samples
  }
' ecomorphs.log
