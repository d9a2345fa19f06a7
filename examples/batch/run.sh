cladovex transforms.txt > transforms.out

# The log-likelihood of each job.
awk -F '\t' '$1 == "Tree No" { getline; print FILENAME, $2 }' CXBatchLog-*.txt
