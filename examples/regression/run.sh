cladovex mammals.trees mammals.txt < regression.txt > regression.out
tail -n 2 regression.log | cut -f 2-4,6,11,12
