cladovex fishes.trees fishes.txt < independent.txt > independent.out
cladovex fishes.trees fishes.txt < dependent.txt > dependent.out
grep 'Log marginal likelihood' independent.log.Stones.txt dependent.log.Stones.txt
