cladovex birds.trees birds.txt < varrates.txt > varrates.out

# The nodes that are scaled in more than half of the samples.
awk -F '\t' '
  $1 == "It" { InTable = 1; next }
  !InTable { Taxa[$1] = $3; next }
  { Samples++; for (C = 8; C < NF; C += 4) { Seen[$C]++; Sum[$C] += $(C + 1) } }
  END {
    for (Node in Seen)
      if (Seen[Node] > Samples / 2)
        printf "Node %d (%d taxa): scaled in %d of %d samples, on average by %.1f\n",
               Node, Taxa[Node], Seen[Node], Samples, Sum[Node] / Seen[Node]
  }
' birds.txt.KT.txt
